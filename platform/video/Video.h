// What the video service offers the rest of the layer: whether the platform
// runs, its window and renderer, and the blending the draws share. Other
// services draw with the renderer; the video service calls none of them.
#pragma once

#include <SDL.h>

namespace plat {

// Window.cpp
bool IsRunning();
// A load's first check: true while the platform runs and no one has asked
// the game to quit. After a quit request (the window closed, SIGINT, SIGTERM,
// SIGHUP) it is false, the first presentation ends the game, and Log.txt
// says so once.
bool MayLoad();
SDL_Renderer *Renderer(); // null while not running
SDL_Window *Window();     // null while not running

// Images.cpp: images, boxes, blending.
void ImagesStart();
void ImagesEnd(); // releases every image
// The alpha (0..255) that SelectBlend asks of the draws that follow.
Uint8 BlendAlpha();

} // namespace plat
