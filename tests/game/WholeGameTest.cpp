#include "frame/Assets.h"
#include "frame/CSceneMgr.h"
#include "frame/Input.h"
#include "frame/Scores.h"
#include "tests/support/GameTestSupport.h"
#include "tests/support/RecordingPlatform.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

class WholeGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        gametest::ResetGame();
        standin::SeedRandom(2024);
    }

    static std::size_t Count(const std::string &prefix) {
        return standin::CallsStartingWith(prefix).size();
    }
    static std::string Start(int handle) { return "StartSound(" + std::to_string(handle) + ","; }
};

TEST_F(WholeGameTest, TitlePlayResultAndBackKeepTheScoresAndTheMode) {
    CSceneMgr scenes;
    gametest::RunFrame(scenes, {kKeyH});
    gametest::RunFrame(scenes, {});
    ASSERT_TRUE(gHardMode);
    gametest::RunFrame(scenes, {kKeyEnter}); // asks for play
    standin::ClearCalls();

    // The play: the hero wanders with the arrows held in turn for a while.
    const int arrows[] = {kKeyRight, kKeyDown, kKeyLeft, kKeyUp};
    int frames = 0;
    int attack = 0, defence = 0, recovery = 0;
    while (Count(Start(gBgmResult[0])) + Count(Start(gBgmResult[1])) == 0 && frames < 2000) {
        attack = gAttack;
        defence = gDefense;
        recovery = gRecovery;
        gametest::RunFrame(scenes, {arrows[(frames / 90) % 4]});
        ++frames;
    }
    // Play is created in the first of these frames and asks for the result
    // in its 1802nd update; the result follows one frame later.
    EXPECT_EQ(frames, 1803);
    EXPECT_EQ(Count(Start(gBgmMain) + "3,1)"), 1u);
    EXPECT_EQ(Count(Start(gSeTimeUp)), 1u);
    EXPECT_EQ(Count(Start(gSeAlert)), 1u);
    EXPECT_GT(attack + defence + recovery, 0) << "the hero picked nothing up in 30 s";
    EXPECT_TRUE(gHardMode) << "HARD chosen on the title reaches the result";

    // The result judges exactly what play raised, against the HARD bars.
    const bool success =
        attack >= 10 && defence >= 10 && recovery >= 10 && attack + defence + recovery >= 45;
    EXPECT_EQ(Count(Start(success ? gBgmResult[0] : gBgmResult[1]) + "1,1)"), 1u);
    standin::ClearCalls();
    gametest::RunFrame(scenes, {kKeyI});
    const std::string scores = "DrawTextFormat(170,70,#ffffff,\"攻撃:" + std::to_string(attack) +
                               " 防御:" + std::to_string(defence) +
                               " 回復:" + std::to_string(recovery) + "\")";
    EXPECT_EQ(Count(scores), 1u) << standin::CallLog();
    EXPECT_EQ(Count("DrawTextFormat(400,70,#ff0000,\"HARD\")"), 1u);

    // Enter goes back to the title, which starts its music again with HARD
    // off; Enter still held there starts nothing.
    gametest::RunFrame(scenes, {kKeyEnter});
    standin::ClearCalls();
    gametest::RunFrame(scenes, {kKeyEnter});
    gametest::RunFrame(scenes, {kKeyEnter});
    EXPECT_FALSE(gHardMode);
    EXPECT_EQ(Count("StartSound(" + std::to_string(gBgmTitle) + ",3,1)"), 1u);
    EXPECT_EQ(Count("DrawImageAt(0,0," + std::to_string(gImgTitle) + ",1)"), 2u);
    EXPECT_EQ(Count(Start(gSeDecision)), 0u);
}

TEST_F(WholeGameTest, EscapeLeavesPlayAndTheNextPlayStartsAfresh) {
    CSceneMgr scenes;
    gametest::RunFrame(scenes, {kKeySpace});
    for (int i = 0; i < 300; ++i) {
        gametest::RunFrame(scenes, {i % 2 == 0 ? kKeyRight : kKeyDown});
    }
    gametest::RunFrame(scenes, {kKeyEscape});
    standin::ClearCalls();
    gametest::RunFrame(scenes, {});
    EXPECT_EQ(Count("DrawImageAt(0,0," + std::to_string(gImgTitle) + ",1)"), 1u);

    gAttack = 7;
    gametest::RunFrame(scenes, {kKeyEnter});
    gametest::RunFrame(scenes, {});
    EXPECT_EQ(gAttack + gDefense + gRecovery, 0) << "each play starts from zero scores";
}

} // namespace
