#include "tests/support/GameTestSupport.h"

#include "frame/Assets.h"
#include "frame/Input.h"
#include "frame/Scores.h"
#include "tests/support/RecordingPlatform.h"

#include <algorithm>

namespace gametest {

void ResetGame(bool loadAssets) {
    standin::Reset();
    std::fill(std::begin(gKeyCount), std::end(gKeyCount), 0);
    std::fill(std::begin(gMouseCount), std::end(gMouseCount), 0);
    gMouseX = 0;
    gMouseY = 0;
    gPadNum = 0;
    std::fill(std::begin(gPadState), std::end(gPadState), PadState{});
    for (auto &pad : gPadButtonCount) {
        std::fill(std::begin(pad), std::end(pad), 0);
    }
    gAttack = 0;
    gDefense = 0;
    gRecovery = 0;
    gHardMode = false;
    if (loadAssets) {
        LoadAssets();
        // The loading calls are cleared, so a test sees only the calls made after it.
        standin::ClearCalls();
    }
}

void SetKeyCounts(const std::vector<std::pair<int, int>> &counts) {
    std::fill(std::begin(gKeyCount), std::end(gKeyCount), 0);
    for (const auto &[key, count] : counts) {
        gKeyCount[key] = count;
    }
}

void RunFrame(CTask &task, const std::vector<int> &keysDown) {
    standin::ReleaseAllKeys();
    for (int key : keysDown) {
        standin::SetKeyDown(key, true);
    }
    UpdateKeyCounters();
    task.Update();
    task.Draw();
}

} // namespace gametest
