// Placeholder until the window service lands.
#include "platform/Internal.h"
#include "platform/Platform.h"

namespace plat {
// Answers false whatever has been called, so nothing here counts as running, and the renderer and
// window below are null.
bool IsRunning() { return false; }
SDL_Renderer* Renderer() { return nullptr; }
SDL_Window* Window() { return nullptr; }
} // namespace plat

// The settings are accepted with 0 but kept nowhere.
int SetWindowCaption(const char*) { return 0; }
int SetScreenMode(int, int, int, int) { return 0; }
int SetWindowClientSize(int, int) { return 0; }
int ChangeWindowMode(int) { return 0; }
// The start always fails, so the operations below answer -1.
int StartPlatform() { return -1; }
int EndPlatform() { return 0; }
int SelectDrawTarget(int) { return -1; }
int PresentFrame() { return -1; }
int PumpWindowMessages() { return -1; }
int ClearFrame(const ClearRect*) { return -1; }
