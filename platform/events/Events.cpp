// The window messages: every event the queue brings goes to the input
// service and to the window, and the game pauses here while its window is
// inactive.
#include "platform/Platform.h"
#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/video/Video.h"

#include <SDL.h>

namespace plat {
namespace {

// How often a paused game looks whether the terminal hung up.
constexpr int kPausedWakeMs = 200;

void HandleEvent(const SDL_Event &event) {
    InputHandleEvent(event);
    if (event.type == SDL_QUIT) {
        CloseWindow();
    } else if (event.type == SDL_WINDOWEVENT) {
        HandleWindowEvent(event.window);
    }
}

// Nothing moves while the window is inactive.
void WaitUntilActive() {
    PauseBegins();
    SDL_Event event;
    while (!WindowClosed() && !WindowActive()) {
        QuitIfHungUp();
        if (SDL_WaitEventTimeout(&event, kPausedWakeMs) != 0) {
            HandleEvent(event);
        }
    }
    PauseEnds();
}

} // namespace
} // namespace plat

using namespace plat;

int PumpWindowMessages() {
    if (!IsRunning() || WindowClosed()) {
        return -1;
    }
    QuitIfHungUp();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        HandleEvent(event);
    }
    if (!WindowClosed() && !WindowActive()) {
        WaitUntilActive();
    }
    return WindowClosed() ? -1 : 0;
}
