// The sound layer's one resampler: a windowed sinc (SincKernel.h) whose taps
// are summed over the frames around each output frame by SumTaps, for a
// whole sound at load (ResampleWholeSound, below) and for the live stream to
// a device at another rate (CStreamResampler). Both go back to 16 bits
// through RoundToSample, the streamed one after the limiter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace plat {

// The one tap loop: sum[c] = the sum over i < count of taps[i] times channel
// c of frame i, frames interleaved channels to a frame.
template <typename Sample>
void SumTaps(const float *taps, long count, const Sample *frames, std::size_t channels,
             float *sum) {
    for (std::size_t c = 0; c < channels; ++c) {
        sum[c] = 0.0f;
    }
    for (long i = 0; i < count; ++i) {
        const Sample *frame = frames + static_cast<std::size_t>(i) * channels;
        for (std::size_t c = 0; c < channels; ++c) {
            sum[c] += taps[i] * static_cast<float>(frame[c]);
        }
    }
}

// Converts a whole decoded sound, for a file whose rate is not the mixer's:
// interleaved 16-bit samples of channels channels from fromRate to toRate
// frames per second (both positive). The result holds exactly frames *
// toRate / fromRate frames, rounded to the nearest: the sound keeps its
// length to within one frame, its last frames included, so a loop point
// given in time still falls where it did.
std::vector<std::int16_t> ResampleWholeSound(std::span<const std::int16_t> samples, int channels,
                                             long fromRate, long toRate);

} // namespace plat
