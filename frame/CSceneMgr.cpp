#include "frame/CSceneMgr.h"

#include "scenes/CGameScene.h"
#include "scenes/CMenuScene.h"
#include "scenes/CResultScene.h"

namespace {

// No scene asks for anything but the three scenes; any other code is dropped
// and the current scene stays.
bool IsScene(SceneId id) {
    return id == SceneId::Menu || id == SceneId::Game || id == SceneId::Result;
}

CBaseScene *CreateScene(SceneId id, ISceneChanger *changer) {
    switch (id) {
    case SceneId::Game:
        return new CGameScene(changer);
    case SceneId::Result:
        return new CResultScene(changer);
    default:
        return new CMenuScene(changer);
    }
}

} // namespace

CSceneMgr::CSceneMgr() : mCurrent(nullptr), mPending(SceneId::None) {
    mCurrent = new CMenuScene(this);
}

CSceneMgr::~CSceneMgr() = default;

void CSceneMgr::Update() {
    if (IsScene(mPending)) {
        // The old scene goes first, halting its music, before the new one
        // starts its own.
        delete mCurrent;
        mCurrent = CreateScene(mPending, this);
    }
    mPending = SceneId::None;
    mCurrent->Update();
}

void CSceneMgr::Draw() { mCurrent->Draw(); }

void CSceneMgr::ChangeScene(SceneId id) { mPending = id; }
