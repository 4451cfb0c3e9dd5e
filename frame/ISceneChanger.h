#pragma once

#include "frame/SceneId.h"

// Where a scene asks for the next scene. The request only takes effect at the
// start of the next frame, so the asking scene always finishes its update.
class ISceneChanger {
public:
    virtual ~ISceneChanger() = 0;
    virtual void ChangeScene(SceneId id) = 0;
};

inline ISceneChanger::~ISceneChanger() = default;
