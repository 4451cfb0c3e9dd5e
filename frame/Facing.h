#pragma once

#include <cstdint>

// The way the hero or an enemy faces; also the row of its pictures.
enum class Facing : std::int32_t {
    Front = 0, // moving down
    Back = 1,  // moving up
    Left = 2,
    Right = 3,
};
