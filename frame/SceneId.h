#pragma once

#include <cstdint>

enum class SceneId : std::int32_t {
    Menu = 0,
    Game = 1,
    Result = 2,
    None = 3, // no change pending
};
