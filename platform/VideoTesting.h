// Hooks of the window, image and random services for the layer's own tests.
// The game never calls these.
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

} // namespace plat
