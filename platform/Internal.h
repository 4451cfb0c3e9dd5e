// What the SDL layer's services share with each other; the game never
// includes this. Each service keeps its own handle table and state in its
// own file and is started and ended by StartPlatform / EndPlatform.
#pragma once

#include <SDL.h>

#include <string>

namespace plat {

// Log.cpp: the layer's diagnostic "Log.txt" in the working directory. The
// first line of a run truncates the file; every line is flushed at once so the
// log survives a crash.
void LogLine(const char *format, ...) __attribute__((format(printf, 1, 2)));

// Window.cpp
bool IsRunning();
SDL_Renderer *Renderer(); // null while not running
SDL_Window *Window();     // null while not running

// Random.cpp: reseeds the generator from the system's entropy.
void RandomStart();

// Images.cpp: images, boxes, blending.
void ImagesStart();
void ImagesEnd(); // releases every image
// The alpha (0..255) that SelectBlend asks of the draws that follow.
Uint8 BlendAlpha();

// Text.cpp: fonts and text.
void TextStart();
void TextEnd(); // releases every font and cached text
// Converts Shift-JIS (code page 932) to UTF-8; undecodable bytes become '?'.
std::string ShiftJisToUtf8(const char *text);

// Sound.cpp: sounds and the mixer.
void SoundStart();
void SoundEnd(); // closes the device and frees every sound

// Input.cpp: keyboard, mouse, pads.
void InputStart();
void InputEnd();
// Called by PumpWindowMessages for every event it takes off the queue.
void InputHandleEvent(const SDL_Event &event);

} // namespace plat
