// What the Linux entry point asks of the layer for the program's exit code:
// the game itself always returns 0, but a shell or a launcher must be able to
// tell that it never started.
#pragma once

namespace plat {

// True when the last StartPlatform failed for want of a display, a window or
// a renderer. A start refused because another copy of the game is running is
// no failure: the copy that runs is the player's game.
bool StartFailed();

} // namespace plat
