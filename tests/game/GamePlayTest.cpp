#include "scenes/CGameScene.h"

#include "frame/Assets.h"
#include "frame/Input.h"
#include "frame/Scores.h"
#include "tests/support/GameSceneProbe.h"
#include "tests/support/GameTestSupport.h"
#include "tests/support/RecordingPlatform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A player who walks far enough each way to make the world re-centre on both
// axes, and stands still for a while: the keys down in the frame.
std::vector<int> SteerForFrame(int frame) {
    switch (frame / 300) {
    case 0:
        return {kKeyLeft};
    case 1:
        return {kKeyDown};
    case 2:
        return {kKeyRight, kKeyUp};
    case 4:
        return {kKeyUp};
    case 5:
        return {kKeyRight};
    default:
        return {};
    }
}

class WholePlay : public ::testing::Test {
protected:
    void SetUp() override {
        gametest::ResetGame();
        standin::SeedRandom(20240611);
    }
};

// The step that begins with the frame count past 1800, the 1802nd, is the
// one that asks for the result.
TEST_F(WholePlay, HeroStaysCentredForThirtySecondsThenTheResultIsAsked) {
    gametest::CRecordingChanger changer;
    CGameScene scene(&changer);
    CGameSceneProbe probe(scene);
    standin::SetRecording(false);

    bool recentredX = false;
    bool recentredY = false;
    std::size_t mostEnemies = 0;
    for (int step = 1; step <= 1802; ++step) {
        const double heroX = probe.HeroX();
        const double heroY = probe.HeroY();
        gametest::RunFrame(scene, SteerForFrame(step - 1));

        ASSERT_EQ(probe.MapX() + probe.HeroX(), 320.0) << "step " << step;
        ASSERT_EQ(probe.MapY() + probe.HeroY(), 240.0) << "step " << step;
        ASSERT_EQ(probe.Frame(), step);
        ASSERT_EQ(changer.mRequests.empty(), step < 1802) << "step " << step;
        recentredX = recentredX || (probe.HeroX() == 0.0 && heroX < -600.0);
        recentredY = recentredY || (probe.HeroY() == 0.0 && heroY > 900.0);
        mostEnemies = std::max(mostEnemies, probe.Enemies().size());
    }

    EXPECT_EQ(changer.mRequests, std::vector<SceneId>{SceneId::Result});
    EXPECT_TRUE(recentredX);
    EXPECT_TRUE(recentredY);
    EXPECT_LE(mostEnemies, 21u);
    EXPECT_GT(gAttack + gDefense + gRecovery, 0);
}

// Enemies and items spawn in the steps that end on 30, 60 ... 1800, and the
// walk meets both.
TEST_F(WholePlay, SixtyEnemiesAndSixtyItemsSpawn) {
    gametest::CRecordingChanger changer;
    CGameScene scene(&changer);
    for (int step = 1; step <= 1802; ++step) {
        gametest::RunFrame(scene, SteerForFrame(step - 1));
    }
    const auto started = [](int sound) {
        return "StartSound(" + std::to_string(sound) + "," + std::to_string(kPlayOnce) + ",1)";
    };
    EXPECT_EQ(standin::CallsStartingWith("RandomUpTo(2)").size(), 60u);
    EXPECT_EQ(standin::CallsStartingWith("RandomUpTo(6)").size(), 60u);
    EXPECT_FALSE(standin::CallsStartingWith(started(gSeDamage)).empty());
    EXPECT_FALSE(standin::CallsStartingWith(started(gSeGetItem)).empty());
}

} // namespace
