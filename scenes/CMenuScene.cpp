#include "scenes/CMenuScene.h"

#include "frame/Assets.h"
#include "frame/Input.h"
#include "frame/Scores.h"
#include "platform/Platform.h"

CMenuScene::CMenuScene(ISceneChanger *changer) : CBaseScene(changer) {
    StartSound(gBgmTitle, kPlayLoop, 1);
    gHardMode = false;
}

void CMenuScene::Update() {
    if (gKeyCount[kKeyEnter] == 1 || gKeyCount[kKeySpace] == 1) {
        mChanger->ChangeScene(SceneId::Game);
        StartSound(gSeDecision, kPlayOnce, 1);
    }
    if (gKeyCount[kKeyH] == 1) {
        StartSound(gSeDecision, kPlayOnce, 1);
        gHardMode = !gHardMode;
    }
    if (gKeyCount[kKeyM] == 1) {
        SwapMusic();
    }
}

// Only the title track is asked whether it plays: when it does not (or its
// file failed to load), the play track counts as the one playing.
void CMenuScene::SwapMusic() {
    const bool titlePlaying = IsSoundPlaying(gBgmTitle) == 1;
    const int playing = titlePlaying ? gBgmTitle : gBgmMain;
    const int next = titlePlaying ? gBgmMain : gBgmTitle;
    HaltSound(playing);
    StartSound(next, kPlayLoop, 1);
}

void CMenuScene::Draw() {
    DrawImageAt(0, 0, gImgTitle, 1);
    if (gHardMode) {
        DrawTextFormat(580, 460, PackColor(255, 0, 0), "HARD");
    }
}
