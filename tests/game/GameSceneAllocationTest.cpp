// A play step runs 60 times a second: apart from a spawned enemy it must not
// touch the heap. This file replaces the global allocation functions for the
// whole test program, only to count calls while a test asks for it.
#include "scenes/CGameScene.h"

#include "frame/Assets.h"
#include "tests/support/CrowdedField.h"
#include "tests/support/GameSceneProbe.h"
#include "tests/support/GameTestSupport.h"
#include "tests/support/RecordingPlatform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace {

bool gCounting = false;
int gAllocations = 0;

} // namespace

void *operator new(std::size_t size) {
    if (gCounting) {
        ++gAllocations;
    }
    if (void *block = std::malloc(size == 0 ? 1 : size)) {
        return block;
    }
    throw std::bad_alloc();
}

// Kept out of line: inlined next to a new-expression, GCC takes the free()
// for a mismatched deallocation.
__attribute__((noinline)) void operator delete(void *block) noexcept { std::free(block); }
__attribute__((noinline)) void operator delete(void *block, std::size_t) noexcept {
    std::free(block);
}

namespace {

class PlayAllocation : public ::testing::Test {
protected:
    void SetUp() override {
        gametest::ResetGame();
        // The stand-in remembers playing sounds in a set; have them there
        // already so that its own bookkeeping is not counted.
        for (int sound : {gSeGetItem, gSeDamage, gSeAlert, gSeTimeUp}) {
            standin::SetSoundPlaying(sound, true);
        }
        mScene = std::make_unique<CGameScene>(&mChanger);
        FillCrowdedField(*mScene);
        standin::SetRecording(false);
    }

    int CountAllocations(void (CGameScene::*call)()) {
        gAllocations = 0;
        gCounting = true;
        ((*mScene).*call)();
        gCounting = false;
        return gAllocations;
    }

    gametest::CRecordingChanger mChanger;
    std::unique_ptr<CGameScene> mScene;
};

TEST_F(PlayAllocation, StepBetweenSpawnsAllocatesNothing) {
    CGameSceneProbe(*mScene).Frame() = 100;
    EXPECT_EQ(CountAllocations(&CGameScene::Update), 0);
}

TEST_F(PlayAllocation, SpawnStepAllocatesOnlyTheNewEnemy) {
    CGameSceneProbe probe(*mScene);
    probe.Frame() = 119;
    const auto before = probe.Enemies().size();

    EXPECT_EQ(CountAllocations(&CGameScene::Update), 1);
    EXPECT_EQ(probe.Enemies().size(), before); // one too old left, one came
}

// Every enemy a play can have alive at once fits without the list growing.
TEST_F(PlayAllocation, FreshPlayNeverGrowsTheEnemyList) {
    gametest::CRecordingChanger changer;
    CGameScene scene(&changer);
    CGameSceneProbe probe(scene);
    const auto room = probe.Enemies().capacity();
    for (int step = 0; step < 1802; ++step) {
        scene.Update();
        ASSERT_EQ(probe.Enemies().capacity(), room) << "step " << step;
    }
}

TEST_F(PlayAllocation, DrawAllocatesNothing) { EXPECT_EQ(CountAllocations(&CGameScene::Draw), 0); }

} // namespace
