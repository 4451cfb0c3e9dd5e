// The limiter on the mixer's output, the last stage before the device. The
// voices are summed in floats, so a busy moment can go well past what 16-bit
// samples hold; the limiter brings the sum under its ceiling without
// clipping it. Nothing after it changes the samples, so nothing the device
// gets is clamped, whatever the sounds hold.
//
// It looks ahead kLookAhead frames: the gain starts to fall that long
// before a peak and reaches the gain the peak needs just as it passes, so no
// sample is ever squared off. The gain then holds for kHoldSeconds, longer
// than half a wave of the lowest bass, so it does not swell and fall within
// one, and afterwards comes back at kReleaseDbPerSecond.
// While the sum stays under the ceiling the gain is exactly 1 and the sound
// comes out sample for sample, only kDelayFrames frames later.
//
// Like the mixer and the stream resampler that own one, it never allocates,
// locks or waits after construction.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {

class CLimiter {
public:
    // How far ahead the limiter looks, which is also how long a gain change
    // takes: about 3 ms at 44.1 kHz, short enough that a sudden hit is not
    // let through late, long enough that the gain does not tear a waveform.
    static constexpr std::size_t kLookAhead = 128;
    // What reaches the output lags what goes in by this many frames.
    static constexpr std::size_t kDelayFrames = kLookAhead - 1;
    // 1 dB under full scale, room left for whatever the sound system does
    // with the stream after us (a change of format, a resampling of its own).
    static constexpr float kCeiling = 29204.0f;
    static constexpr float kHoldSeconds = 0.02f;
    static constexpr float kReleaseDbPerSecond = 30.0f;

    CLimiter(int channels, int rate);

    // Reads frames frames of summed samples (channels interleaved, on the
    // 16-bit scale) and writes as many limited frames to out.
    void Process(const float *in, std::int16_t *out, std::size_t frames);

private:
    float Gain(float needed);

    std::size_t mChannels;
    int mHoldFrames;
    float mReleaseStep;
    // Rings of kLookAhead frames: the delayed samples, the gain each frame
    // needs, and the gains whose average is applied.
    std::vector<float> mDelayed;
    std::vector<float> mNeeded;
    std::vector<float> mReduction; // 1 - gain, so an untouched frame is exactly 0
    std::size_t mAt = 0;
    float mHeld = 1.0f; // the lowest of mNeeded
    double mReductionSum = 0.0;
    std::size_t mReducedFrames = 0; // frames of mReduction above 0
    float mEnvelope = 1.0f;
    int mHoldLeft = 0;
};

} // namespace plat
