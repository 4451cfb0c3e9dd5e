/*
 * Converts a whole interleaved 16-bit sound to another rate in one pass, one output frame at a
 * time. For each output frame it finds the input position, takes that position's tap row from
 * CSincKernel, sums it over the input frames in reach with SumTaps, and rounds each channel back
 * with RoundToSample.
 */
#include "platform/audio/Resampler.h"

#include "platform/audio/RoundToSample.h"
#include "platform/audio/SincKernel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace plat {

std::vector<std::int16_t> ResampleWholeSound(std::span<const std::int16_t> samples, int channels,
                                             long fromRate, long toRate) {
    const auto width = static_cast<std::size_t>(std::max(channels, 1));
    const auto frames = static_cast<long long>(samples.size() / width);
    // Rounds to the nearest frame: 3 frames from 48000 to 44100 give (132300 + 24000) / 48000 = 3.
    const long long outFrames = (frames * toRate + fromRate / 2) / fromRate;
    std::vector<std::int16_t> out(static_cast<std::size_t>(outFrames) * width);
    const CSincKernel kernel(fromRate, toRate);
    const long taps = 2 * kernel.Half();
    std::vector<float> sum(width);
    for (long long j = 0; j < outFrames; ++j) {
        long long base = j * fromRate / toRate;
        const float *row = kernel.Taps(j * fromRate % toRate, base);
        // Taps may move base on by one when the phase rounds up to the next frame, so first is
        // only taken after the call.
        const long long first = base - kernel.Half() + 1;
        // Beyond either end of the sound is silence.
        const long from = static_cast<long>(std::max(0LL, -first));
        // from and to clip the window to frames that exist: near the start first is negative and
        // from skips taps, near the end to stops short.
        const long to = static_cast<long>(std::clamp<long long>(frames - first, 0, taps));
        const std::int16_t *frame = samples.data() + static_cast<std::size_t>(first + from) * width;
        SumTaps(row + from, std::max(to - from, 0L), frame, width, sum.data());
        std::int16_t *target = &out[static_cast<std::size_t>(j) * width];
        for (std::size_t c = 0; c < width; ++c) {
            target[c] = RoundToSample(sum[c]);
        }
    }
    return out;
}

} // namespace plat
