#pragma once

#include "frame/CBaseScene.h"
#include "frame/CTask.h"
#include "frame/ISceneChanger.h"
#include "frame/SceneId.h"

// Owns the one current scene and replaces it between frames when it asks.
class CSceneMgr : public CTask, public ISceneChanger {
public:
    CSceneMgr(); // creates the title scene
    // Does not destroy the current scene: at exit the platform is already
    // ended and the scene must not touch it again.
    ~CSceneMgr() override;
    CSceneMgr(const CSceneMgr &) = delete;
    CSceneMgr &operator=(const CSceneMgr &) = delete;

    void Update() override;
    void Draw() override;
    void ChangeScene(SceneId id) override;

private:
    friend class CSceneMgrProbe; // tests look at the current scene

    CBaseScene *mCurrent;
    SceneId mPending;
};
