#include "scenes/CGameScene.h"

#include "frame/Assets.h"
#include "frame/Scores.h"
#include "tests/support/GameSceneProbe.h"
#include "tests/support/GameTestSupport.h"
#include "tests/support/RecordingPlatform.h"

#include <gtest/gtest.h>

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
    for (int slot = 0; slot < CGameScene::kItemSlots; ++slot) {
        const Item &item = probe.ItemAt(slot);
        EXPECT_FALSE(item.active);
        EXPECT_EQ(item.x, 0.0);
        EXPECT_EQ(item.y, 0.0);
        EXPECT_EQ(item.radius, 0.0);
        EXPECT_EQ(item.kind, ItemKind::Sword);
    }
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
    EXPECT_EQ(enemies[1].use_count(), 1);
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
