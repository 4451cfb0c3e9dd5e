// What the video service offers the rest of the layer: the window and its
// state, its renderer, and the blending the draws share. Other services draw
// with the renderer; the video service calls none of them.
#pragma once

#include <SDL.h>

#include <string>

namespace plat {

// Window.cpp, for the start and the end of the platform. OpenVideo checks
// that there is a display, opens the window, its renderer and the back
// buffer, and marks the platform running; false, with everything it opened
// closed again and the reason ("no window (...)"), when it cannot.
bool OpenVideo(std::string &reason);
// The frames shown and their rate, in Log.txt.
void LogFrameRate();
void CloseVideo(); // the platform stops running

bool IsRunning();
// A load's first check: true while the platform runs and no one has asked
// the game to quit. After a quit request (the window closed, SIGINT, SIGTERM,
// SIGHUP) it is false, the first presentation ends the game, and Log.txt
// says so once.
bool MayLoad();
SDL_Renderer *Renderer(); // null while not running
SDL_Window *Window();     // null while not running

// Window.cpp, for the window messages. A closed window fails every later
// presentation and pump; an inactive one (without the focus, or minimised)
// pauses the game between PauseBegins and PauseEnds, and the pacing then
// starts a new schedule instead of rushing to catch up.
bool WindowClosed();
void CloseWindow();
bool WindowActive();
void HandleWindowEvent(const SDL_WindowEvent &event);
void PauseBegins();
void PauseEnds();

// Images.cpp: images, boxes, blending.
void ImagesStart();
void ImagesEnd(); // releases every image
// The alpha (0..255) that SelectBlend asks of the draws that follow.
Uint8 BlendAlpha();

} // namespace plat
