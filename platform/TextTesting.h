// A hook of the text service for the layer's own tests. The game never calls
// it.
#pragma once

#include <cstdint>

namespace plat {

// How many texts have been rasterised since the program started; a text
// drawn again from the cache adds nothing.
std::uint64_t RasterisedTexts();

} // namespace plat
