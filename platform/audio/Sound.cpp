// Sounds: Ogg Vorbis files decoded at load, played by our own mixer from the
// SDL audio callback. The callback runs on SDL's audio thread; the game's
// calls take the device lock only to hand the mixer a small command, and
// decode, convert and allocate before taking it.
#include "platform/Platform.h"
#include "platform/audio/Audio.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/SoundFile.h"
#include "platform/audio/StreamResampler.h"
#include "platform/core/Core.h"
#include "platform/core/HandleTable.h"
#include "platform/file/AssetFile.h"
#include "platform/video/Video.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace plat {
namespace {

constexpr int kMaxSounds = CMixer::kMaxSounds;

enum class AudioDriver { None, Subsystem, DummyFallback };

AudioDriver gDriver = AudioDriver::None;
SDL_AudioDeviceID gDevice = 0;
std::unique_ptr<CMixer> gMixer;
// Only for a device that does not run at the mixer's rate.
std::unique_ptr<CStreamResampler> gResampler;
// The decoded samples of each sound, which the mixer plays from the same
// slot; a sound stays until the end.
CHandleTable<std::vector<std::int16_t>, kMaxSounds> gSounds;
// Without any device the mixer is moved on by the clock, so that a sound
// still stops "playing" once its length has passed.
Uint64 gClockLast = 0;
Uint64 gClockCarry = 0;

// A program that exits without EndPlatform must still stop the audio thread
// before the mixer and the samples it reads are destroyed; statics go in
// reverse order, so this one goes first.
class CAudioExitGuard {
public:
    CAudioExitGuard() = default;
    ~CAudioExitGuard() {
        if (gDevice != 0) {
            SDL_CloseAudioDevice(gDevice);
            gDevice = 0;
        }
    }
    CAudioExitGuard(const CAudioExitGuard &) = delete;
    CAudioExitGuard &operator=(const CAudioExitGuard &) = delete;
};
CAudioExitGuard gAudioExitGuard;

void AdvanceByClock() {
    const Uint64 now = SDL_GetPerformanceCounter();
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 elapsed = now - gClockLast;
    const Uint64 rate = static_cast<Uint64>(CMixer::kRate);
    const Uint64 part = (elapsed % frequency) * rate + gClockCarry;
    gMixer->Skip(static_cast<std::size_t>(elapsed / frequency * rate + part / frequency));
    gClockCarry = part % frequency;
    gClockLast = now;
}

// Held around every mixer call of the main thread.
class CMixerAccess {
public:
    CMixerAccess() {
        if (gDevice != 0) {
            SDL_LockAudioDevice(gDevice);
        } else {
            AdvanceByClock();
        }
    }
    ~CMixerAccess() {
        if (gDevice != 0) {
            SDL_UnlockAudioDevice(gDevice);
        }
    }
    CMixerAccess(const CMixerAccess &) = delete;
    CMixerAccess &operator=(const CMixerAccess &) = delete;
};

void FillAudio(void *, Uint8 *stream, int length) {
    const auto frameBytes = static_cast<std::size_t>(gMixer->Channels()) * sizeof(std::int16_t);
    const std::size_t frames = static_cast<std::size_t>(length) / frameBytes;
    auto *out = reinterpret_cast<std::int16_t *>(stream);
    if (gResampler) {
        gResampler->Fill(*gMixer, out, frames);
    } else {
        gMixer->Mix(out, frames);
    }
    std::memset(stream + frames * frameBytes, 0,
                static_cast<std::size_t>(length) - frames * frameBytes);
}

bool OpenDevice() {
    SDL_AudioSpec want{};
    want.freq = CMixer::kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = FillAudio;
    SDL_AudioSpec have{};
    // The format stays ours (SDL converts if the hardware differs). The
    // channels are the device's, and every sound is converted to them at
    // load. The rate is the device's too, but the mix stays at the mixer's
    // rate and the stream resampler brings the mixed stream to the device's.
    gDevice =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (gDevice == 0) {
        LogLine("audio: no device on driver %s: %s", SDL_GetCurrentAudioDriver(), SDL_GetError());
        return false;
    }
    gMixer = std::make_unique<CMixer>(have.channels);
    LogLine("audio: driver %s, %d Hz, %d channels, signed 16-bit, %d-frame buffer",
            SDL_GetCurrentAudioDriver(), have.freq, have.channels, have.samples);
    if (have.freq != CMixer::kRate) {
        gResampler = std::make_unique<CStreamResampler>(have.channels, CMixer::kRate, have.freq);
        LogLine("audio: mixing at %d frames a second, converted as it plays", CMixer::kRate);
    }
    SDL_PauseAudioDevice(gDevice, 0);
    return true;
}

int SlotOf(int handle) { return IsRunning() && gMixer ? gSounds.SlotOf(handle) : -1; }

} // namespace

void SoundStart() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        gDriver = AudioDriver::Subsystem;
        if (OpenDevice()) {
            return;
        }
        TellPlayer("no audio device (%s); the game plays silent", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else {
        LogLine("audio: the audio driver does not start: %s", SDL_GetError());
        TellPlayer("no audio (%s); the game plays silent", SDL_GetError());
    }
    // SDL does not fall back by itself; the game then runs silent.
    if (SDL_AudioInit("dummy") == 0) {
        gDriver = AudioDriver::DummyFallback;
        LogLine("audio: running silent on the dummy driver");
        if (OpenDevice()) {
            return;
        }
        SDL_AudioQuit();
    }
    gDriver = AudioDriver::None;
    gMixer = std::make_unique<CMixer>(2);
    gClockLast = SDL_GetPerformanceCounter();
    gClockCarry = 0;
    LogLine("audio: no audio device; sounds run silent on the clock");
}

void SoundEnd() {
    // Closing waits for the callback to finish, so the samples can go after.
    if (gDevice != 0) {
        SDL_CloseAudioDevice(gDevice);
        gDevice = 0;
    }
    if (gDriver == AudioDriver::Subsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else if (gDriver == AudioDriver::DummyFallback) {
        SDL_AudioQuit();
    }
    gDriver = AudioDriver::None;
    gResampler.reset();
    gMixer.reset();
    gSounds.Clear([](std::vector<std::int16_t> &) {});
}

} // namespace plat

using namespace plat;

int LoadSoundFile(const char *path, int playBuffers, int) {
    if (!MayLoad() || !gMixer) {
        return -1;
    }
    if (gSounds.FreeSlots() == 0) {
        ReportNotLoaded("sound", path, "already " + std::to_string(kMaxSounds) + " sounds loaded");
        return -1;
    }
    std::vector<std::int16_t> samples;
    std::string reason;
    const std::uint64_t budget = SoundFramesLeft(CMixer::kRate);
    std::uint64_t left = budget;
    const bool decoded =
        DecodeOggFile(path, CMixer::kRate, gMixer->Channels(), samples, reason, &left);
    TakeSoundFrames(budget - left);
    if (!decoded) {
        ReportNotLoaded("sound", path, reason);
        return -1;
    }
    const int handle = gSounds.Add(std::move(samples));
    const int slot = gSounds.SlotOf(handle);
    const std::vector<std::int16_t> &held = *gSounds.Find(handle);
    CMixerAccess access;
    gMixer->Attach(slot, held.data(), held.size() / static_cast<std::size_t>(gMixer->Channels()),
                   playBuffers);
    return handle;
}

int SetSoundLoopStart(int milliseconds, int handle) {
    const int slot = SlotOf(handle);
    if (slot < 0 || milliseconds < 0) {
        return -1;
    }
    const auto frame =
        static_cast<std::size_t>(static_cast<long long>(milliseconds) * CMixer::kRate / 1000);
    CMixerAccess access;
    gMixer->SetLoopStart(slot, frame);
    return 0;
}

int StartSound(int handle, int playType, int fromStart) {
    const int slot = SlotOf(handle);
    if (slot < 0 || (playType != kPlayOnce && playType != kPlayLoop)) {
        return -1;
    }
    CMixerAccess access;
    gMixer->Start(slot, playType == kPlayLoop, fromStart != 0);
    return 0;
}

int HaltSound(int handle) {
    const int slot = SlotOf(handle);
    if (slot < 0) {
        return -1;
    }
    CMixerAccess access;
    gMixer->Halt(slot);
    return 0;
}

int IsSoundPlaying(int handle) {
    const int slot = SlotOf(handle);
    if (slot < 0) {
        return -1;
    }
    CMixerAccess access;
    return gMixer->IsPlaying(slot) ? 1 : 0;
}
