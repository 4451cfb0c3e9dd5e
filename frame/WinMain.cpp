#include "frame/WinMain.h"

#include "frame/Assets.h"
#include "frame/CSceneMgr.h"
#include "frame/Input.h"
#include "frame/Scores.h"
#include "platform/Platform.h"

namespace {

void StartUp() {
    SetWindowCaption("Tavrelline");
    SetScreenMode(640, 480, 16, 60);
    SetWindowClientSize(640, 480);
    ChangeWindowMode(1);
    // A failed start is not examined: every later call then does nothing and
    // the first presentation ends the loop.
    StartPlatform();
    SelectDrawTarget(kDrawTargetBackBuffer);
}

void ResetScores() {
    gAttack = 0;
    gDefense = 0;
    gRecovery = 0;
}

// One frame; false when the game should end.
bool RunFrame(CSceneMgr &scenes) {
    if (PresentFrame() != 0 || PumpWindowMessages() != 0 || ClearFrame(nullptr) != 0) {
        return false;
    }
    if (!UpdateKeyCounters() || !UpdateMouseCounters() || !UpdatePadCounters()) {
        return false;
    }
    if (gKeyCount[kKeyDelete] == 1) {
        return false;
    }
    scenes.Update();
    scenes.Draw();
    return true;
}

} // namespace

int WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    StartUp();
    ResetScores();
    LoadAssets();
    gHardMode = false;

    CSceneMgr scenes;
    while (RunFrame(scenes)) {
    }
    EndPlatform();
    return 0;
}
