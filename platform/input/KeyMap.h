// Which key the game sees for a key the player presses.
//
// The game numbers keys by their DirectInput scan code, which names a place on
// the keyboard (16 is the key right of Tab, whatever letter it carries). SDL
// scancodes name places too, so an AZERTY or Dvorak player's keys sit where
// the game expects them.
#pragma once

#include <SDL.h>

namespace plat {

// The DirectInput scan code (1..255) of the key at this place, or 0 for a
// key the game's numbering has no code for.
int DirectInputKeyCode(SDL_Scancode scancode);

} // namespace plat
