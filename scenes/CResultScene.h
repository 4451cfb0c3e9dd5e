#pragma once

#include "frame/CBaseScene.h"

#include <string>
#include <vector>

// Judges the play that just ended, plays the good or bad track, and shows the
// picture with an advice panel that I opens and closes. Enter or Space goes
// back to the title.
class CResultScene : public CBaseScene {
public:
    explicit CResultScene(ISceneChanger *changer);

    void Update() override;
    void Draw() override;

private:
    friend class CResultSceneProbe; // tests read the judgement directly

    void DrawPanel();

    bool mSuccess;
    bool mShowPanel;
    std::vector<std::string> mMessages; // Shift-JIS, one to four
};
