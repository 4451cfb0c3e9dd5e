#include "platform/audio/Limiter.h"

#include "platform/audio/RoundToSample.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace plat {

CLimiter::CLimiter(int channels, int rate)
    : mChannels(static_cast<std::size_t>(std::max(channels, 1))),
      mHoldFrames(static_cast<int>(kHoldSeconds * static_cast<float>(rate))),
      mReleaseStep(std::pow(10.0f, kReleaseDbPerSecond / 20.0f / static_cast<float>(rate))),
      mDelayed(kLookAhead * mChannels, 0.0f), mNeeded(kLookAhead, 1.0f),
      mReduction(kLookAhead, 0.0f) {}

// The gain for the frame now leaving the delay line. The lowest gain needed
// anywhere in the look-ahead is held until that peak has passed and for the
// hold after it; the release lets it rise again; and the average over the
// look-ahead turns each fall into a ramp that ends exactly at the peak that
// asked for it.
float CLimiter::Gain(float needed) {
    // The lowest gain in the look-ahead, looked for afresh only when the
    // lowest may just have left it.
    const float left = mNeeded[mAt];
    mNeeded[mAt] = needed;
    if (needed <= mHeld) {
        mHeld = needed;
    } else if (left <= mHeld) {
        mHeld = *std::min_element(mNeeded.begin(), mNeeded.end());
    }
    const float held = mHeld;
    // A wave's peaks, as sampled, differ a little; one within a tenth of a
    // decibel of the gain now in force still counts as holding it.
    constexpr float kSamePeak = 1.0116f;
    if (held < 1.0f && held <= mEnvelope * kSamePeak) {
        mEnvelope = std::min(mEnvelope, held);
        mHoldLeft = mHoldFrames;
    } else if (mHoldLeft > 0) {
        --mHoldLeft;
    } else {
        mEnvelope = std::min({held, mEnvelope * mReleaseStep, 1.0f});
    }

    const float reduction = 1.0f - mEnvelope;
    const float leaving = mReduction[mAt];
    mReduction[mAt] = reduction;
    mReducedFrames += (reduction > 0.0f ? 1 : 0) - (leaving > 0.0f ? 1 : 0);
    mReductionSum += static_cast<double>(reduction) - static_cast<double>(leaving);
    if (mReducedFrames == 0) {
        // Rounding must not leave a trace once every reduction has gone.
        mReductionSum = 0.0;
        return 1.0f;
    }
    return static_cast<float>(1.0 - mReductionSum / static_cast<double>(kLookAhead));
}

void CLimiter::Process(const float *in, std::int16_t *out, std::size_t frames) {
    for (std::size_t f = 0; f < frames; ++f) {
        const float *frame = in + f * mChannels;
        float peak = 0.0f;
        float *slot = &mDelayed[mAt * mChannels];
        for (std::size_t c = 0; c < mChannels; ++c) {
            slot[c] = frame[c];
            peak = std::max(peak, std::fabs(slot[c]));
        }
        const float gain = Gain(peak > kCeiling ? kCeiling / peak : 1.0f);
        mAt = (mAt + 1) % kLookAhead;
        // The oldest frame in the ring, which the slot just advanced to.
        const float *oldest = &mDelayed[mAt * mChannels];
        std::int16_t *to = out + f * mChannels;
        for (std::size_t c = 0; c < mChannels; ++c) {
            to[c] = RoundToSample(oldest[c] * gain);
        }
    }
}

} // namespace plat
