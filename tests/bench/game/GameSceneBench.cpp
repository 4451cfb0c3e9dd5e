// One play step and one play frame's drawing with a crowded field: 30 items
// and 40 enemies, against the stand-in with recording off.
#include "scenes/CGameScene.h"

#include "frame/Assets.h"
#include "tests/support/GameSceneProbe.h"
#include "tests/support/GameTestSupport.h"
#include "tests/support/RecordingPlatform.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Items out of reach, enemies spread around the hero (some touching it), at
// a frame from which the next 60 steps hold two spawns.
std::unique_ptr<CGameScene> CrowdedPlay(gametest::CRecordingChanger &changer) {
    auto scene = std::make_unique<CGameScene>(&changer);
    CGameSceneProbe probe(*scene);
    probe.PlaceHero(0, 0);
    probe.Frame() = 1;
    for (int slot = 0; slot < CGameScene::kItemSlots; ++slot) {
        probe.PutItem(slot, -400 + 28 * slot, slot % 2 == 0 ? -200 : 200, ItemKind::Sword);
    }
    for (int i = 0; i < 40; ++i) {
        Enemy &enemy = probe.AddEnemy(-600 + 30 * i, i % 5 == 0 ? 40 : -150 + 8 * i,
                                      i % 3 == 0 ? EnemyKind::Chase : EnemyKind::Wander);
        enemy.age = 5 * i;
    }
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
