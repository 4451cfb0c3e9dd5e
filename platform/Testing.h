// Hooks of the layer for its own tests, benchmarks and fuzzers, to see what
// the game cannot: the game never calls these.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace plat {

// The back buffer's pixel at (x, y) as 0xAARRGGBB, read back from the
// renderer; 0 while not running or outside the buffer.
Uint32 ReadBackBufferPixel(int x, int y);

// Frames shown by PresentFrame since the start.
std::uint64_t PresentedFrames();

// Times the back buffer was put in the window since the start: every frame
// shown, and every repaint of a paused window.
std::uint64_t ShownBackBuffers();

// When the last frame was shown, on SDL's performance counter.
std::uint64_t LastFrameTicks();

// Restarts the random generator from a fixed seed.
void SeedRandom(std::uint64_t seed);

// How many texts have been rasterised since the program started; a text
// drawn again from the cache adds nothing.
std::uint64_t RasterisedTexts();

} // namespace plat
