// Rate conversion of a whole decoded sound, for a file whose rate is not the
// mixer's.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace plat {

// Converts interleaved 16-bit samples of channels channels from fromRate to
// toRate frames per second (both positive). The result holds exactly
// frames * toRate / fromRate frames, rounded to the nearest: the sound keeps
// its length to within one frame, its last frames included, so a loop point
// given in time still falls where it did.
std::vector<std::int16_t> ResampleWhole(std::span<const std::int16_t> samples, int channels,
                                        long fromRate, long toRate);

} // namespace plat
