// The platform started as the game starts it.
#pragma once

#include "platform/Platform.h"

// A 640 x 480 window captioned "Tavrelline", drawing into the back buffer;
// false when the platform does not start.
inline bool StartGameWindow() {
    SetWindowCaption("Tavrelline");
    SetScreenMode(640, 480, 16, 60);
    SetWindowClientSize(640, 480);
    ChangeWindowMode(1);
    return StartPlatform() == 0 && SelectDrawTarget(kDrawTargetBackBuffer) == 0;
}
