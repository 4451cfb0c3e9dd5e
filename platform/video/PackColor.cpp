// Pure arithmetic that needs no running platform: the tests' recording
// stand-in compiles this same file, so the game's colours come out alike
// under both.
#include "platform/Platform.h"

#include <algorithm>

unsigned int PackColor(int red, int green, int blue) {
    const auto channel = [](int value) {
        return static_cast<unsigned int>(std::clamp(value, 0, 255));
    };
    return (channel(red) << 16) | (channel(green) << 8) | channel(blue);
}
