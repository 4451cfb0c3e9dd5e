#pragma once

#include "frame/CTask.h"
#include "frame/ISceneChanger.h"

// Every scene derives from this. Destroying a scene stops all four music
// tracks, so whatever the next scene starts plays alone; sound effects are
// left to finish.
class CBaseScene : public CTask {
public:
    explicit CBaseScene(ISceneChanger *changer);
    virtual ~CBaseScene();
    CBaseScene(const CBaseScene &) = delete;
    CBaseScene &operator=(const CBaseScene &) = delete;

    void Draw() override;

protected:
    int mImage;              // always 0: each scene draws its own pictures
    ISceneChanger *mChanger; // the scene manager; not owned
};
