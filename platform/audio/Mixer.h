// The game's own sound mixer: decoded sounds, a few voices per sound, and a
// Mix that sums the playing voices and limits the sum into the output.
//
// A play stopped early, by a halt or by a start that takes its voice over,
// is not cut mid-wave, which a player hears as a click: it fades out over
// kFadeFrames on a voice of its own that nothing outside the mixer sees. For
// the game the play has stopped the moment it is halted.
//
// The mixer knows nothing of the audio device. It never allocates, frees,
// locks or waits after construction, so the audio callback can call Mix
// directly. It is not thread-safe by itself: the owner holds the device lock
// around every call made from another thread.
#pragma once

#include "platform/audio/Limiter.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace plat {

class CMixer {
public:
    static constexpr int kMaxSounds = 256;
    static constexpr int kMaxVoices = 16;
    static constexpr int kMaxChannels = 8;
    // Frames per second of every sound and of the output. It stays the same
    // whatever the audio device runs at: the mixed stream is converted as a
    // whole, so a loop sounds the same length and as seamless at any rate.
    static constexpr int kRate = 44100;
    // A sound started now is heard in the output of Mix this many frames
    // later.
    static constexpr std::size_t kDelayFrames = CLimiter::kDelayFrames;
    // About 6 ms: a play at full scale falls by at most 128 a frame, less
    // than a quiet 200 Hz tone moves by itself, and it still seems to stop
    // at once.
    static constexpr std::size_t kFadeFrames = 256;

    // channels: interleaved samples per frame, in every sound and in the output.
    explicit CMixer(int channels);

    int Channels() const { return mChannels; }

    // Puts a decoded sound into a slot (0 .. kMaxSounds-1) with voices plays
    // that can sound at once (clamped to 1 .. kMaxVoices). The mixer only
    // reads the samples; the caller keeps them alive and unchanged for as
    // long as the mixer lives.
    void Attach(int slot, const std::int16_t *samples, std::size_t frames, int voices);

    // The frame to which a looped play goes back at the end of the sound. A
    // loop start at or past the end loops from the beginning.
    void SetLoopStart(int slot, std::size_t frame);

    // Starts a play, on a free voice or else on the voice started longest
    // ago. fromStart false resumes where HaltSound last stopped the sound.
    void Start(int slot, bool loop, bool fromStart);
    void Halt(int slot);
    bool IsPlaying(int slot) const;

    // Writes frames frames of the sum of every playing voice into out,
    // through the limiter, and moves the voices on: the output for a device
    // at the mixer's rate.
    void Mix(std::int16_t *out, std::size_t frames);
    // The same sum, not yet limited, for a device at another rate: the
    // limiter must then come after the rate conversion, which can swing past
    // the samples it is given.
    void MixSum(float *sum, std::size_t frames);
    // Moves the voices on by frames frames without producing output, for a
    // game that runs without an audio device.
    void Skip(std::size_t frames);

private:
    struct Voice {
        bool active = false;
        bool loop = false;
        bool mixed = false; // some of it is already in the output
        std::size_t position = 0;
        std::uint64_t started = 0;
        std::size_t fadeLeft = 0; // frames to silence on a fading voice, else 0
    };
    struct Slot {
        const std::int16_t *samples = nullptr;
        std::size_t frames = 0;
        std::size_t loopStart = 0;
        std::size_t resumeAt = 0;
        int voiceCount = 0;
        std::array<Voice, kMaxVoices> voices{};
        // Plays stopped early, on their way out.
        std::array<Voice, kMaxVoices> fading{};
    };

    static constexpr std::size_t kChunkFrames = 256;

    Slot *Find(int slot);
    const Slot *Find(int slot) const;
    static void FadeOut(Slot &slot, Voice &voice);
    void AddVoice(const Slot &slot, Voice &voice, float *sum, std::size_t frames) const;
    void AddFading(const std::int16_t *from, float *to, std::size_t frames,
                   std::size_t fadeLeft) const;
    static void SkipVoice(const Slot &slot, Voice &voice, std::size_t frames);
    static std::size_t LoopFrame(const Slot &slot);

    int mChannels;
    int mSlotsInUse = 0; // one past the highest attached slot
    std::uint64_t mStarts = 0;
    std::unique_ptr<std::array<Slot, kMaxSounds>> mSlots;
    // One for the device, after the sum: it shapes the mix as a whole.
    CLimiter mLimiter;
};

} // namespace plat
