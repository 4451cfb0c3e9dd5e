/*
 * Holds audio as one float vector per channel and builds it up. Voices are sampled into frames
 * with equal-power panning, and other buffers are mixed in. The result can then be measured,
 * scaled and faded. Every write goes through Add, which wraps the frame index around a circular
 * buffer or drops frames outside a plain one.
 */
#include "CAudioBuffer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

CAudioBuffer::CAudioBuffer(int channels, int frames, bool circular)
    : mFrames(frames), mCircular(circular),
      mData(static_cast<size_t>(channels), std::vector<float>(static_cast<size_t>(frames), 0.0f)) {}

void CAudioBuffer::Add(int channel, long long frame, float value) {
    if (mCircular) {
        // The double modulo keeps negative frames in range. With 100 frames, frame -1 lands on 99
        // and frame 205 on 5.
        frame = ((frame % mFrames) + mFrames) % mFrames;
    } else if (frame < 0 || frame >= mFrames) {
        return;
    }
    mData[static_cast<size_t>(channel)][static_cast<size_t>(frame)] += value;
}

void CAudioBuffer::AddVoice(double start, double seconds, float gain, float pan, Voice voice) {
    const auto first = static_cast<long long>(std::llround(start * kRate));
    const auto count = static_cast<long long>(std::llround(seconds * kRate));
    // Pan -1, 0 and +1 give angles 0, pi/4 and pi/2. At centre, each side gets 0.707 times 1.414,
    // which is the full gain. A hard pan gives one side gain times 1.414 and the other side 0.
    const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1) * std::numbers::pi_v<float> / 4;
    const float left =
        Channels() == 1 ? gain : gain * std::cos(angle) * std::numbers::sqrt2_v<float>;
    const float right = gain * std::sin(angle) * std::numbers::sqrt2_v<float>;
    for (long long i = 0; i < count; ++i) {
        // Each sample is taken at time i / 44100 seconds after the voice starts, whatever `start`
        // is.
        const float v = voice(static_cast<double>(i) / kRate);
        Add(0, first + i, v * left);
        if (Channels() > 1) {
            Add(1, first + i, v * right);
        }
    }
}

void CAudioBuffer::Mix(const CAudioBuffer &other, int offset, float gain) {
    for (int ch = 0; ch < Channels(); ++ch) {
        // A mono source feeds every channel from its single channel. Source channels beyond this
        // buffer's count are ignored.
        const int from = std::min(ch, other.Channels() - 1);
        for (int i = 0; i < other.Frames(); ++i) {
            Add(ch, static_cast<long long>(offset) + i, other.At(from, i) * gain);
        }
    }
}

float CAudioBuffer::Peak() const {
    float peak = 0;
    for (const std::vector<float> &ch : mData) {
        for (float v : ch) {
            peak = std::max(peak, std::fabs(v));
        }
    }
    return peak;
}

float CAudioBuffer::Rms() const {
    double sum = 0;
    for (const std::vector<float> &ch : mData) {
        for (float v : ch) {
            sum += static_cast<double>(v) * v;
        }
    }
    const double count = static_cast<double>(mFrames) * static_cast<double>(mData.size());
    // A buffer with no frames or no channels reports 0 instead of dividing by zero.
    return count > 0 ? static_cast<float>(std::sqrt(sum / count)) : 0.0f;
}

void CAudioBuffer::Scale(float k) {
    for (std::vector<float> &ch : mData) {
        for (float &v : ch) {
            v *= k;
        }
    }
}

void CAudioBuffer::FadeIn(int frames) {
    frames = std::min(frames, mFrames);
    for (std::vector<float> &ch : mData) {
        for (int i = 0; i < frames; ++i) {
            // Frame 0 is scaled by 0 and frame frames-1 by (frames-1)/frames, so the level is
            // fully restored from the first frame after the fade.
            ch[static_cast<size_t>(i)] *= static_cast<float>(i) / static_cast<float>(frames);
        }
    }
}

void CAudioBuffer::FadeOut(int frames) {
    frames = std::min(frames, mFrames);
    for (std::vector<float> &ch : mData) {
        for (int i = 0; i < frames; ++i) {
            const float k = static_cast<float>(i) / static_cast<float>(frames);
            // This counts back from the last frame, so the final frame gets a factor of 0.
            ch[static_cast<size_t>(mFrames - 1 - i)] *= k;
        }
    }
}
