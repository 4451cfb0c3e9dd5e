// The one way the sound layer's float work goes back to 16-bit samples: to
// the nearest, and held at full scale rather than wrapped round.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace plat {

inline std::int16_t RoundToSample(float value) {
    return static_cast<std::int16_t>(std::clamp<long>(std::lrint(value), INT16_MIN, INT16_MAX));
}

} // namespace plat
