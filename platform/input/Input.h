// What the input service offers the rest of the layer.
#pragma once

#include <SDL.h>

namespace plat {

// Input.cpp: keyboard, mouse, pads.
void InputStart();
void InputEnd();
// Called for every event the window messages bring.
void InputHandleEvent(const SDL_Event &event);

} // namespace plat
