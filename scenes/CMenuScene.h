#pragma once

#include "frame/CBaseScene.h"

// The title screen: Enter or Space starts play, H toggles HARD mode, M swaps
// the looping music between the title track and the play track.
class CMenuScene : public CBaseScene {
public:
    explicit CMenuScene(ISceneChanger *changer); // starts the title music, clears HARD

    void Update() override;
    void Draw() override;

private:
    void SwapMusic();
};
