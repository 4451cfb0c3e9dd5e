/*
 * Converts the mixer's unlimited sum to the device's rate as it plays. Fill asks Convert for at
 * most kBlockFrames output frames at a time and puts them through its own limiter into the 16-bit
 * output. Convert advances the input position with mBase and mRemainder. Whenever the tap window
 * reaches past the input frames held, mFirst up to mFirst + mFilled, it calls MixMore to pull
 * another block from the mixer.
 */
#include "platform/audio/StreamResampler.h"

#include "platform/audio/Mixer.h"
#include "platform/audio/Resampler.h"

#include <algorithm>
#include <cstring>

namespace plat {

CStreamResampler::CStreamResampler(int channels, long fromRate, long toRate)
    : mKernel(fromRate, toRate), mChannels(static_cast<std::size_t>(std::max(channels, 1))),
      mFromRate(fromRate), mToRate(toRate),
      mInput((2 * static_cast<std::size_t>(mKernel.Half()) + kBlockFrames) * mChannels, 0.0f),
      // Before the first mixed frame the stream is silence.
      mFirst(1 - mKernel.Half()), mFilled(static_cast<std::size_t>(mKernel.Half() - 1)),
      mConverted(kBlockFrames * mChannels),
      mLimiter(static_cast<int>(mChannels), static_cast<int>(toRate)) {}

// The position only moves forward, so frames before keepFrom are no longer needed. They are
// shifted out before a new block is appended, which keeps mInput within its size of one window
// plus one block.
void CStreamResampler::MixMore(CMixer &mixer, long long keepFrom) {
    const auto drop = static_cast<std::size_t>(std::max(0LL, keepFrom - mFirst));
    if (drop > 0) {
        std::memmove(mInput.data(), mInput.data() + drop * mChannels,
                     (mFilled - drop) * mChannels * sizeof(float));
        mFirst += static_cast<long long>(drop);
        mFilled -= drop;
    }
    mixer.MixSum(mInput.data() + mFilled * mChannels, kBlockFrames);
    mFilled += kBlockFrames;
}

void CStreamResampler::Fill(CMixer &mixer, std::int16_t *out, std::size_t frames) {
    for (std::size_t done = 0; done < frames; done += kBlockFrames) {
        const std::size_t count = std::min(kBlockFrames, frames - done);
        Convert(mixer, mConverted.data(), count);
        mLimiter.Process(mConverted.data(), out + done * mChannels, count);
    }
}

void CStreamResampler::Convert(CMixer &mixer, float *out, std::size_t frames) {
    const long taps = 2 * mKernel.Half();
    for (std::size_t j = 0; j < frames; ++j) {
        long long base = mBase;
        const float *row = mKernel.Taps(mRemainder, base);
        const long long first = base - mKernel.Half() + 1;
        while (first + taps > mFirst + static_cast<long long>(mFilled)) {
            MixMore(mixer, first);
        }
        const float *from = &mInput[static_cast<std::size_t>(first - mFirst) * mChannels];
        SumTaps(row, taps, from, mChannels, out + j * mChannels);
        // Exact integer stepping with no drift. From 44100 to 48000, starting at 0: the remainder
        // becomes 44100 and base stays 0; next it becomes 88200, base goes to 1 and the remainder
        // is left at 40200.
        mRemainder += mFromRate;
        mBase += mRemainder / mToRate;
        mRemainder %= mToRate;
    }
}

} // namespace plat
