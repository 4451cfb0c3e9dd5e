/*
 * Sums the plays of up to kMaxSounds sounds into 16-bit output. A slot keeps only a pointer to its
 * caller's samples. Start takes an idle voice or restarts the oldest one, and Halt records where
 * the newest play stood so that a later start can resume there. Any play cut off after it has been
 * heard moves into the slot's fading voices and falls to silence. Mix sums a chunk at a time in
 * floats and passes each chunk through the limiter, while Skip moves the plays on without making
 * output.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cstdint>
#include <span>

namespace plat {

// The limiter is built from the clamped mChannels, so it relies on mChannels being initialised
// first.
CMixer::CMixer(int channels)
    : mChannels(std::clamp(channels, 1, kMaxChannels)),
      mSlots(std::make_unique<std::array<Slot, kMaxSounds>>()), mLimiter(mChannels, kRate) {}

CMixer::Slot *CMixer::Find(int slot) {
    if (slot < 0 || slot >= kMaxSounds) {
        return nullptr;
    }
    Slot &found = (*mSlots)[static_cast<std::size_t>(slot)];
    // A slot with no samples counts as not loaded, so every call on it does nothing.
    return found.samples != nullptr ? &found : nullptr;
}

const CMixer::Slot *CMixer::Find(int slot) const { return const_cast<CMixer *>(this)->Find(slot); }

void CMixer::Attach(int slot, const std::int16_t *samples, std::size_t frames, int voices) {
    if (slot < 0 || slot >= kMaxSounds || samples == nullptr || frames == 0) {
        return;
    }
    Slot &target = (*mSlots)[static_cast<std::size_t>(slot)];
    // Reattaching wipes the slot's plays, fading plays, loop start and resume point. Bad arguments
    // return before this and leave the slot as it was.
    target = Slot{};
    target.samples = samples;
    target.frames = frames;
    target.voiceCount = std::clamp(voices, 1, kMaxVoices);
    // A high-water mark that never shrinks; it bounds the slot loops in MixSum and Skip.
    mSlotsInUse = std::max(mSlotsInUse, slot + 1);
}

void CMixer::SetLoopStart(int slot, std::size_t frame) {
    if (Slot *target = Find(slot)) {
        // Stored unchecked; LoopFrame falls back to 0 for a point at or past the end.
        target->loopStart = frame;
    }
}

void CMixer::Start(int slot, bool loop, bool fromStart) {
    Slot *target = Find(slot);
    if (target == nullptr) {
        return;
    }
    auto voices = std::span(target->voices).first(static_cast<std::size_t>(target->voiceCount));
    auto chosen =
        std::find_if(voices.begin(), voices.end(), [](const Voice &v) { return !v.active; });
    if (chosen == voices.end()) {
        // The smallest start count is the oldest play. With two voices started 5th and 7th, both
        // busy, the 5th is restarted.
        chosen = std::min_element(voices.begin(), voices.end(), [](const Voice &a, const Voice &b) {
            return a.started < b.started;
        });
    }
    FadeOut(*target, *chosen);
    // A resume point at or past the end of the sound starts the play from 0.
    const std::size_t position = fromStart ? 0 : target->resumeAt;
    *chosen = Voice{.active = true,
                    .loop = loop,
                    .position = position < target->frames ? position : 0,
                    .started = ++mStarts};
}

void CMixer::Halt(int slot) {
    Slot *target = Find(slot);
    if (target == nullptr) {
        return;
    }
    // Only the active play started last sets resumeAt; with none active it keeps its old value.
    std::uint64_t newest = 0;
    for (Voice &voice : target->voices) {
        if (voice.active && voice.started > newest) {
            newest = voice.started;
            target->resumeAt = voice.position;
        }
        FadeOut(*target, voice);
    }
}

// The stopped play goes on fading in the place of the fading play nearest
// its end, so that a burst of stops cuts at most the quietest of them. A
// play not yet mixed has nothing to fade.
void CMixer::FadeOut(Slot &slot, Voice &voice) {
    // A play that has not been mixed yet has never been heard, so it is dropped without a fade.
    if (voice.active && voice.mixed) {
        // An idle fading voice counts as 0 frames left, so it is taken before any voice that is
        // still fading.
        auto left = [](const Voice &v) { return v.active ? v.fadeLeft : std::size_t{0}; };
        Voice &place =
            *std::min_element(slot.fading.begin(), slot.fading.end(),
                              [&](const Voice &a, const Voice &b) { return left(a) < left(b); });
        place = voice;
        place.fadeLeft = kFadeFrames;
    }
    voice.active = false;
}

bool CMixer::IsPlaying(int slot) const {
    const Slot *target = Find(slot);
    return target != nullptr && std::any_of(target->voices.begin(), target->voices.end(),
                                            [](const Voice &v) { return v.active; });
}

std::size_t CMixer::LoopFrame(const Slot &slot) {
    return slot.loopStart < slot.frames ? slot.loopStart : 0;
}

void CMixer::Mix(std::int16_t *out, std::size_t frames) {
    const auto channels = static_cast<std::size_t>(mChannels);
    std::array<float, kChunkFrames * kMaxChannels> sum;
    for (std::size_t done = 0; done < frames; done += kChunkFrames) {
        // For a request of two and a half chunks, the last pass takes the half chunk.
        const std::size_t count = std::min(kChunkFrames, frames - done);
        MixSum(sum.data(), count);
        mLimiter.Process(sum.data(), out + done * channels, count);
    }
}

// Floats hold sums of 16-bit samples exactly up to 512 voices at full scale;
// past that the limiter turns the sum down by far more than the rounding.
void CMixer::MixSum(float *sum, std::size_t frames) {
    std::fill_n(sum, frames * static_cast<std::size_t>(mChannels), 0.0f);
    for (int i = 0; i < mSlotsInUse; ++i) {
        Slot &slot = (*mSlots)[static_cast<std::size_t>(i)];
        for (auto *voices : {&slot.voices, &slot.fading}) {
            for (Voice &voice : *voices) {
                if (voice.active) {
                    AddVoice(slot, voice, sum, frames);
                }
            }
        }
    }
}

void CMixer::AddVoice(const Slot &slot, Voice &voice, float *sum, std::size_t frames) const {
    const auto channels = static_cast<std::size_t>(mChannels);
    // Decided once per call; only copies made by FadeOut carry a fadeLeft to count down.
    const bool fading = voice.fadeLeft > 0;
    voice.mixed = true;
    std::size_t written = 0;
    while (written < frames && voice.active) {
        // For a looped sound of 100 frames at position 90 and a request of 32 frames, the first
        // pass takes 10 frames. The play then wraps to the loop frame, and the second pass takes
        // the other 22.
        std::size_t take = std::min(slot.frames - voice.position, frames - written);
        const std::int16_t *from = slot.samples + voice.position * channels;
        float *to = sum + written * channels;
        if (fading) {
            take = std::min(take, voice.fadeLeft);
            AddFading(from, to, take, voice.fadeLeft);
        } else {
            for (std::size_t i = 0; i < take * channels; ++i) {
                to[i] += from[i];
            }
        }
        written += take;
        voice.position += take;
        if (voice.position >= slot.frames) {
            // A play that is not looped stops here and rewinds to 0.
            voice.active = voice.loop;
            voice.position = voice.loop ? LoopFrame(slot) : 0;
        }
        if (fading) {
            voice.fadeLeft -= take;
            // A fade ends when it runs out, or earlier when an unlooped sound reaches its end.
            voice.active = voice.active && voice.fadeLeft > 0;
        }
    }
}

// A straight fall from the play's level to silence, one step a frame.
void CMixer::AddFading(const std::int16_t *from, float *to, std::size_t frames,
                       std::size_t fadeLeft) const {
    const auto channels = static_cast<std::size_t>(mChannels);
    for (std::size_t f = 0; f < frames; ++f) {
        // The gain runs from kFadeFrames/(kFadeFrames+1) down to 1/(kFadeFrames+1). It never
        // reaches 1 or 0, and it carries on across chunks because fadeLeft is the count still
        // left.
        const float gain = static_cast<float>(fadeLeft - f) / static_cast<float>(kFadeFrames + 1);
        for (std::size_t c = 0; c < channels; ++c) {
            to[f * channels + c] += gain * from[f * channels + c];
        }
    }
}

void CMixer::Skip(std::size_t frames) {
    for (int i = 0; i < mSlotsInUse; ++i) {
        Slot &slot = (*mSlots)[static_cast<std::size_t>(i)];
        for (Voice &voice : slot.voices) {
            if (voice.active) {
                SkipVoice(slot, voice, frames);
            }
        }
        // A fading play only shapes the output, and a skip makes none.
        for (Voice &voice : slot.fading) {
            voice.active = false;
        }
    }
}

void CMixer::SkipVoice(const Slot &slot, Voice &voice, std::size_t frames) {
    // Never 0, because a play that reaches the end is either rewound or stopped.
    const std::size_t left = slot.frames - voice.position;
    if (frames < left) {
        voice.position += frames;
        return;
    }
    if (!voice.loop) {
        voice = Voice{};
        return;
    }
    // Past the end a looped play only ever goes round the looped part, so a
    // long skip costs no more than a short one.
    const std::size_t loopFrame = LoopFrame(slot);
    // For 1000 frames, a loop start of 200, position 900 and a skip of 350: left is 100, and (350
    // - 100) % 800 is 250, so the play lands at 450.
    voice.position = loopFrame + (frames - left) % (slot.frames - loopFrame);
}

} // namespace plat
