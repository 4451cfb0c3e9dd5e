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
// The size of the back buffer, the one drawing target.
SDL_Point FrameSize();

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

// Images.cpp: pictures.
void ImagesEnd(); // releases every image

// Draw.cpp: boxes, clearing, and the blending that every draw shares.
// Blending off, as at every start and end of the platform.
void ResetBlending();
// Whether SelectBlend has turned blending on, and the alpha (0..255) it asks
// of the draws that follow (255 while it is off).
bool Blending();
Uint8 BlendAlpha();

} // namespace plat
