// Reads the result screen's judgement in tests.
#pragma once

#include "scenes/CResultScene.h"

#include <string>
#include <vector>

// Static readers of the result scene's mSuccess, mShowPanel and mMessages; none of them changes
// the scene.
class CResultSceneProbe {
public:
    static bool Success(const CResultScene &scene) { return scene.mSuccess; }
    static bool PanelShown(const CResultScene &scene) { return scene.mShowPanel; }
    // The returned reference points into the scene, so it is valid only while that scene exists.
    static const std::vector<std::string> &Messages(const CResultScene &scene) {
        return scene.mMessages;
    }
};
