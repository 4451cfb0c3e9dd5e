/*
 * Turns an Ogg Vorbis file into interleaved 16-bit samples in the mixer's format. It checks the
 * requested format, decodes, resamples the whole sound to the mixer's rate, and then converts the
 * channels through an SDL audio stream. DecodeOggFile reads the file and hands the bytes to
 * DecodeOggBytes, which chains the steps with && so that the first step to fail stops the rest and
 * leaves its reason. On failure, running out of memory included, samples is left empty.
 */
#include "platform/audio/SoundFile.h"

#include "platform/audio/Mixer.h"
#include "platform/audio/Resampler.h"
#include "platform/core/Core.h"
#include "platform/file/AssetFile.h"
#include "platform/file/OggDecoder.h"

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <new>

namespace plat {
namespace {

// Deleter, so the SDL stream is freed on every return path of ConvertChannels.
struct StreamFree {
    void operator()(SDL_AudioStream *stream) const { SDL_FreeAudioStream(stream); }
};
using StreamPtr = std::unique_ptr<SDL_AudioStream, StreamFree>;

bool UsableFormat(int rate, int channels, std::string &reason) {
    return (rate > 0 && channels >= 1 && channels <= CMixer::kMaxChannels) ||
           Refuse("no usable device format", reason);
}

// Grows samples to what the stream reports, then shrinks it to what SDL_AudioStreamGet delivered,
// so a short read or a negative result adds no stale samples. Returns false only when the get
// fails.
bool Drain(SDL_AudioStream *stream, std::vector<std::int16_t> &samples) {
    const int bytes = SDL_AudioStreamAvailable(stream);
    if (bytes <= 0) {
        return true;
    }
    const std::size_t old = samples.size();
    samples.resize(old + static_cast<std::size_t>(bytes) / sizeof(std::int16_t));
    const int got = SDL_AudioStreamGet(stream, samples.data() + old, bytes);
    samples.resize(old + static_cast<std::size_t>(std::max(got, 0)) / sizeof(std::int16_t));
    return got >= 0;
}

bool ConvertChannels(const std::vector<std::int16_t> &pcm, int from, int rate, int channels,
                     std::vector<std::int16_t> &samples, std::string &reason) {
    // Input and output rates are the same, so the stream only remaps channels.
    StreamPtr stream(SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(from), rate, AUDIO_S16SYS,
                                        static_cast<Uint8>(channels), rate));
    if (!stream) {
        return Refuse(std::string("no converter to the device format: ") + SDL_GetError(), reason);
    }
    samples.reserve(pcm.size() / static_cast<std::size_t>(from) *
                    static_cast<std::size_t>(channels));
    // Feeds the stream 8192 samples at a time and drains it after each, so the stream never holds
    // the whole sound as well.
    constexpr std::size_t kChunk = 8192;
    for (std::size_t at = 0; at < pcm.size(); at += kChunk) {
        const std::size_t count = std::min(kChunk, pcm.size() - at);
        if (SDL_AudioStreamPut(stream.get(), pcm.data() + at,
                               static_cast<int>(count * sizeof(std::int16_t))) != 0 ||
            !Drain(stream.get(), samples)) {
            return Refuse(std::string("conversion failed: ") + SDL_GetError(), reason);
        }
    }
    // Flush releases what the stream still holds back; without it the last samples would be lost.
    if (SDL_AudioStreamFlush(stream.get()) != 0 || !Drain(stream.get(), samples)) {
        return Refuse(std::string("conversion failed: ") + SDL_GetError(), reason);
    }
    // Drops a trailing partial frame, so samples.size() divides evenly into frames for the mixer.
    samples.resize(samples.size() - samples.size() % static_cast<std::size_t>(channels));
    return !samples.empty() || Refuse("it holds no audio", reason);
}

// Brings the whole sound to the mixer's rate in one piece, which keeps its
// length to the frame, and then to the device's channels.
bool ToMixerFormat(DecodedSound &sound, int rate, int channels, std::vector<std::int16_t> &samples,
                   std::string &reason) {
    // The rate is converted before the channels, on the whole sound, so its length stays exact to
    // the frame.
    if (sound.rate != rate) {
        sound.samples = ResampleWholeSound(sound.samples, sound.channels, sound.rate, rate);
    }
    if (sound.samples.empty()) {
        return Refuse("it holds no audio", reason);
    }
    // Same channel count: the vector is moved, not copied.
    if (sound.channels == channels) {
        samples = std::move(sound.samples);
        return true;
    }
    return ConvertChannels(sound.samples, sound.channels, rate, channels, samples, reason);
}

} // namespace

bool DecodeOggBytes(std::span<const unsigned char> bytes, const char *name, int rate, int channels,
                    std::vector<std::int16_t> &samples, std::string &reason,
                    std::uint64_t *framesLeft) {
    samples.clear();
    DecodedSound sound;
    bool loaded = false;
    try {
        loaded = UsableFormat(rate, channels, reason) &&
                 DecodeOgg(bytes, name, rate, sound, reason, framesLeft) &&
                 ToMixerFormat(sound, rate, channels, samples, reason);
    } catch (const std::bad_alloc &) {
        loaded = Refuse("out of memory", reason);
    }
    // Assigning {} also drops capacity that a failed conversion may have left behind.
    if (!loaded) {
        samples = {};
    }
    return loaded;
}

bool DecodeOggFile(const char *path, int rate, int channels, std::vector<std::int16_t> &samples,
                   std::string &reason, std::uint64_t *framesLeft) {
    samples.clear();
    std::vector<unsigned char> bytes;
    try {
        // The format is checked first, so an unusable format costs no file read.
        if (!UsableFormat(rate, channels, reason) || !ReadAssetFile(path, bytes, reason)) {
            return false;
        }
    } catch (const std::bad_alloc &) {
        return Refuse("out of memory", reason);
    }
    return DecodeOggBytes(bytes, path, rate, channels, samples, reason, framesLeft);
}

} // namespace plat
