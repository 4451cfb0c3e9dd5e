// Shared set-up for the game's tests: a fresh stand-in, cleared globals and
// the asset tables filled as start-up fills them.
#pragma once

#include "frame/CTask.h"
#include "frame/ISceneChanger.h"

#include <utility>
#include <vector>

namespace gametest {

// Resets the stand-in, the input counters, the scores and HARD mode, then
// loads the assets through the stand-in: images get handles 101.., sounds
// 201.., the timer font 301. Recording is cleared afterwards. Without
// loading, the tables are left to a start-up under test.
void ResetGame(bool loadAssets = true);

// Holds the keys down for the next scene update by setting their counters:
// 1 is a fresh press, more is a held key. Every other key is up.
void SetKeyCounts(const std::vector<std::pair<int, int>> &counts);

// One frame of the frame loop through the real key sampler: exactly these
// keys down, then the update and drawing of the scene manager or a scene.
void RunFrame(CTask &task, const std::vector<int> &keysDown);

// An ISceneChanger that only writes down what it was asked.
class CRecordingChanger : public ISceneChanger {
public:
    void ChangeScene(SceneId id) override { mRequests.push_back(id); }
    std::vector<SceneId> mRequests;
};

} // namespace gametest
