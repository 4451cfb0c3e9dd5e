#include "scenes/CGameScene.h"

#include "frame/Assets.h"
#include "frame/CSceneMgr.h"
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

std::string Sound(int handle, int playType) {
    return "StartSound(" + std::to_string(handle) + "," + std::to_string(playType) + ",1)";
}

bool Called(const std::string &call) {
    const auto &calls = standin::Calls();
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

// A player who walks far enough each way to make the world re-centre on both
// axes, and stands still for a while.
void SteerForFrame(int frame) {
    std::fill(std::begin(gKeyCount), std::end(gKeyCount), 0);
    const int leg = frame / 300;
    const int held = frame % 300 + 1;
    switch (leg) {
    case 0:
        gKeyCount[kKeyLeft] = held;
        break;
    case 1:
        gKeyCount[kKeyDown] = held;
        break;
    case 2:
        gKeyCount[kKeyRight] = held;
        gKeyCount[kKeyUp] = held;
        break;
    case 4:
        gKeyCount[kKeyUp] = held;
        break;
    case 5:
        gKeyCount[kKeyRight] = held;
        break;
    default:
        break;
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
        SteerForFrame(step - 1);
        const double heroX = probe.HeroX();
        const double heroY = probe.HeroY();
        scene.Update();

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
        SteerForFrame(step - 1);
        scene.Update();
    }
    EXPECT_EQ(standin::CallsStartingWith("RandomUpTo(2)").size(), 60u);
    EXPECT_EQ(standin::CallsStartingWith("RandomUpTo(6)").size(), 60u);
    EXPECT_FALSE(standin::CallsStartingWith(Sound(gSeDamage, kPlayOnce)).empty());
    EXPECT_FALSE(standin::CallsStartingWith(Sound(gSeGetItem, kPlayOnce)).empty());
}

// Title, Enter, play to the end, result: as the scene manager runs it. The
// play is updated and drawn in 1802 frames, the last one asking for the
// result with the time-up sound.
TEST_F(WholePlay, TitleEnterPlaysThirtySecondsThenShowsTheResult) {
    CSceneMgr scenes;
    gKeyCount[kKeyEnter] = 1;
    scenes.Update();
    scenes.Draw();

    const std::string heroCentred = "DrawImageCentered(320,240,1,0,";
    int playFrames = 0;
    bool timeUpHeard = false;
    for (int frame = 0; frame < 1900; ++frame) {
        SteerForFrame(frame);
        standin::ClearCalls();
        scenes.Update();
        scenes.Draw();
        if (frame == 0) {
            ASSERT_TRUE(Called(Sound(gBgmMain, kPlayLoop))) << standin::CallLog();
        }
        if (Called(Sound(gBgmResult[0], kPlayOnce)) || Called(Sound(gBgmResult[1], kPlayOnce))) {
            break;
        }
        const auto hero = standin::CallsStartingWith(heroCentred);
        ASSERT_EQ(hero.size(), 1u) << "frame " << frame << "\n" << standin::CallLog();
        ++playFrames;
        timeUpHeard = Called(Sound(gSeTimeUp, kPlayOnce));
    }
    EXPECT_EQ(playFrames, 1802);
    EXPECT_TRUE(timeUpHeard) << "the time-up sound comes in the last play frame";
}

TEST_F(WholePlay, EscapeGoesBackToTheTitle) {
    CSceneMgr scenes;
    gKeyCount[kKeyEnter] = 1;
    scenes.Update();
    for (int frame = 0; frame < 10; ++frame) {
        SteerForFrame(frame);
        scenes.Update();
    }
    gKeyCount[kKeyEscape] = 1;
    scenes.Update();
    standin::ClearCalls();
    gKeyCount[kKeyEscape] = 2;
    scenes.Update();
    scenes.Draw();

    EXPECT_TRUE(Called("HaltSound(" + std::to_string(gBgmMain) + ")"));
    EXPECT_TRUE(Called(Sound(gBgmTitle, kPlayLoop)));
    EXPECT_TRUE(standin::CallsStartingWith("DrawImageCentered(").empty()) << standin::CallLog();
}

} // namespace
