/*
 * Converts the mixer's output from fromRate to toRate by weighting, for each output frame, 2 *
 * Half() consecutive input frames with the kernel's taps for the current phase. Mixed input
 * gathers in mInput, whose first frame has stream index mFirst. Fill asks MixMore for another
 * block whenever the window of the next output frame reaches past what mInput holds.
 */
#include "platform/RateConverter.h"

#include "platform/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace plat {

// mInput holds one window plus one block. A refill happens only while fewer than 2 * Half() frames
// lie from the window start, so after dropping the older frames the new block always fits.
CRateConverter::CRateConverter(int channels, long fromRate, long toRate)
    : mKernel(fromRate, toRate), mChannels(static_cast<std::size_t>(std::max(channels, 1))),
      mFromRate(fromRate), mToRate(toRate),
      mInput((2 * static_cast<std::size_t>(mKernel.Half()) + kBlockFrames) * mChannels, 0),
      // Before the first mixed frame the stream is silence.
      mFirst(1 - mKernel.Half()), mFilled(static_cast<std::size_t>(mKernel.Half() - 1)),
      mSum(mChannels) {}

void CRateConverter::MixMore(CMixer &mixer, long long keepFrom) {
    const auto drop = static_cast<std::size_t>(std::max(0LL, keepFrom - mFirst));
    if (drop > 0) {
        std::memmove(mInput.data(), mInput.data() + drop * mChannels,
                     (mFilled - drop) * mChannels * sizeof(std::int16_t));
        mFirst += static_cast<long long>(drop);
        mFilled -= drop;
    }
    mixer.Mix(mInput.data() + mFilled * mChannels, kBlockFrames);
    mFilled += kBlockFrames;
}

void CRateConverter::Fill(CMixer &mixer, std::int16_t *out, std::size_t frames) {
    const long taps = 2 * mKernel.Half();
    for (std::size_t j = 0; j < frames; ++j) {
        long long base = mBase;
        const float *row = mKernel.Taps(mRemainder, base);
        const long long first = base - mKernel.Half() + 1;
        while (first + taps > mFirst + static_cast<long long>(mFilled)) {
            MixMore(mixer, first);
        }
        std::fill(mSum.begin(), mSum.end(), 0.0f);
        const std::int16_t *from = &mInput[static_cast<std::size_t>(first - mFirst) * mChannels];
        for (long i = 0; i < taps; ++i) {
            for (std::size_t c = 0; c < mChannels; ++c) {
                mSum[c] += row[i] * static_cast<float>(from[c]);
            }
            from += mChannels;
        }
        std::int16_t *to = out + j * mChannels;
        for (std::size_t c = 0; c < mChannels; ++c) {
            to[c] = static_cast<std::int16_t>(
                std::clamp<long>(std::lrint(mSum[c]), INT16_MIN, INT16_MAX));
        }
        // The input position advances by fromRate/toRate in whole numbers, so it never drifts.
        // From 22050 to 44100, the remainder goes 0, 22050, then reaches 44100, which moves mBase
        // one frame on and leaves the remainder at 0.
        mRemainder += mFromRate;
        mBase += mRemainder / mToRate;
        mRemainder %= mToRate;
    }
}

} // namespace plat
