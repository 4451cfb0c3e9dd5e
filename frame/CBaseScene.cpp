/*
 * Each scene draws mImage at the origin and, when destroyed, releases it and halts all four music
 * tracks.
 */
#include "frame/CBaseScene.h"

#include "frame/Assets.h"
#include "platform/Platform.h"

CBaseScene::CBaseScene(ISceneChanger *changer) : mImage(0), mChanger(changer) {}

CBaseScene::~CBaseScene() {
    ReleaseImage(mImage, 0);
    HaltSound(gBgmMain);
    HaltSound(gBgmTitle);
    HaltSound(gBgmResult[0]);
    HaltSound(gBgmResult[1]);
}

void CBaseScene::Draw() { DrawImageAt(0, 0, mImage, 0); }
