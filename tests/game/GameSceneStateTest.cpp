#include "scenes/CGameScene.h"

#include "frame/Assets.h"
#include "frame/Scores.h"
#include "tests/support/GameSceneProbe.h"
#include "tests/support/GameTestSupport.h"
#include "tests/support/RecordingPlatform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class GameSceneState : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { gametest::ResetGame(); }
    gametest::CRecordingChanger mChanger;
};

// A new play is the same whatever the previous play earned and whether HARD
// mode is on.
TEST_P(GameSceneState, NewPlayStartsFreshAndPlaysTheMainMusic) {
    gHardMode = GetParam();
    gAttack = 7;
    gDefense = 8;
    gRecovery = 9;

    CGameScene scene(&mChanger);
    CGameSceneProbe probe(scene);

    EXPECT_EQ(probe.HeroX(), 320.0);
    EXPECT_EQ(probe.HeroY(), 240.0);
    EXPECT_EQ(probe.HeroVX(), 0.0);
    EXPECT_EQ(probe.HeroVY(), 0.0);
    EXPECT_EQ(probe.HeroRadius(), 32.0);
    EXPECT_EQ(probe.HeroFacing(), Facing::Front);
    // Every slot is free: what else a free slot holds means nothing.
    EXPECT_EQ(probe.ActiveItems(), 0);
    EXPECT_TRUE(probe.Enemies().empty());
    EXPECT_EQ(probe.Frame(), 0);
    EXPECT_EQ(probe.EnemyPeriod(), 30);
    EXPECT_EQ(probe.ItemPeriod(), 30);
    EXPECT_EQ(probe.MapX(), 0);
    EXPECT_EQ(probe.MapY(), 0);
    EXPECT_EQ(gAttack, 0);
    EXPECT_EQ(gDefense, 0);
    EXPECT_EQ(gRecovery, 0);
    EXPECT_EQ(gHardMode, GetParam());
    EXPECT_EQ(standin::Calls(),
              std::vector<std::string>{"StartSound(" + std::to_string(gBgmMain) + ",3,1)"});
}

INSTANTIATE_TEST_SUITE_P(HardMode, GameSceneState, ::testing::Bool());

TEST(GameSceneAddEnemy, AppendsBehindTheEarlierEnemies) {
    gametest::ResetGame();
    gametest::CRecordingChanger changer;
    CGameScene scene(&changer);
    CGameSceneProbe probe(scene);

    scene.AddEnemy(-5, 6, EnemyKind::Chase);
    scene.AddEnemy(7, -8, EnemyKind::Wander);

    const auto &enemies = probe.Enemies();
    ASSERT_EQ(enemies.size(), 2u);
    EXPECT_EQ(enemies[0]->x, -5);
    EXPECT_EQ(enemies[0]->y, 6);
    EXPECT_EQ(enemies[0]->kind, EnemyKind::Chase);
    EXPECT_EQ(enemies[1]->x, 7);
    EXPECT_EQ(enemies[1]->y, -8);
    EXPECT_EQ(enemies[1]->kind, EnemyKind::Wander);
}

// The list is an enemy's only owner: taking an enemy off the list, or ending
// the play, frees it.
TEST(GameSceneAddEnemy, TheListAloneKeepsAnEnemy) {
    gametest::ResetGame();
    gametest::CRecordingChanger changer;
    std::weak_ptr<Enemy> taken;
    std::weak_ptr<Enemy> kept;
    {
        CGameScene scene(&changer);
        CGameSceneProbe probe(scene);
        scene.AddEnemy(1, 2, EnemyKind::Wander);
        scene.AddEnemy(3, 4, EnemyKind::Chase);
        taken = probe.Enemies().front();
        kept = probe.Enemies().back();

        probe.Enemies().erase(probe.Enemies().begin());
        EXPECT_TRUE(taken.expired());
        EXPECT_FALSE(kept.expired());
    }
    EXPECT_TRUE(kept.expired());
}

// With the main music missing the play goes on in silence.
TEST(GameSceneMusic, MissingTrackStillPlays) {
    gametest::ResetGame();
    gBgmMain = -1;
    gametest::CRecordingChanger changer;
    CGameScene scene(&changer);
    scene.Update();
    scene.Draw();
    EXPECT_EQ(standin::Calls().front(), "StartSound(-1,3,1)");
    EXPECT_TRUE(changer.mRequests.empty());
}

} // namespace
