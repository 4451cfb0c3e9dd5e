// Reaches the scene that the manager holds, so a test that drives whole
// games through the manager can look inside the current scene.
#pragma once

#include "frame/CSceneMgr.h"

class CSceneMgrProbe {
public:
    static CBaseScene &Current(CSceneMgr &scenes) { return *scenes.mCurrent; }
};
