// One play step and one play frame's drawing with the crowded field, against
// the stand-in with recording off.
#include "scenes/CGameScene.h"

#include "frame/Assets.h"
#include "tests/support/CrowdedField.h"
#include "tests/support/GameSceneProbe.h"
#include "tests/support/GameTestSupport.h"
#include "tests/support/RecordingPlatform.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The crowded field at a frame from which the next 60 steps hold two spawns.
std::unique_ptr<CGameScene> CrowdedPlay(gametest::CRecordingChanger &changer) {
    auto scene = std::make_unique<CGameScene>(&changer);
    FillCrowdedField(*scene);
    CGameSceneProbe(*scene).Frame() = 1;
    return scene;
}

void PrepareStandIn() {
    gametest::ResetGame();
    standin::SetRecording(false);
}

// The field is rebuilt every 60 steps, outside the timing, so the load stays
// near 40 enemies and every 30th step spawns one, as in play.
void BM_PlayStep(benchmark::State &state) {
    PrepareStandIn();
    gametest::CRecordingChanger changer;
    auto scene = CrowdedPlay(changer);
    int steps = 0;
    for (auto _ : state) {
        scene->Update();
        if (++steps == 60) {
            state.PauseTiming();
            scene.reset();
            scene = CrowdedPlay(changer);
            steps = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_PlayStep);

void BM_PlayDraw(benchmark::State &state) {
    PrepareStandIn();
    gametest::CRecordingChanger changer;
    auto scene = CrowdedPlay(changer);
    for (auto _ : state) {
        scene->Draw();
    }
    state.counters["images"] = benchmark::Counter(static_cast<double>(standin::ImageDrawCount()),
                                                  benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PlayDraw);

} // namespace
