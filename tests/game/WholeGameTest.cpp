#include "frame/Assets.h"
#include "frame/CSceneMgr.h"
#include "frame/Input.h"
#include "frame/Scores.h"
#include "tests/support/GameTestSupport.h"
#include "tests/support/RecordingPlatform.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    // The same, among the calls from the first'th call on.
    static std::size_t CountSince(std::size_t first, const std::string &prefix) {
        const auto &calls = standin::Calls();
        return static_cast<std::size_t>(
            std::count_if(calls.begin() + static_cast<std::ptrdiff_t>(first), calls.end(),
                          [&](const std::string &call) { return call.starts_with(prefix); }));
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
    // Every play frame draws the hero once, at the centre of the screen.
    const int arrows[] = {kKeyRight, kKeyDown, kKeyLeft, kKeyUp};
    const std::string heroCentred = "DrawImageCentered(320,240,1,0,";
    int frames = 0;
    int timeUpFrame = 0;
    int attack = 0, defence = 0, recovery = 0;
    while (Count(Start(gBgmResult[0])) + Count(Start(gBgmResult[1])) == 0 && frames < 2000) {
        attack = gAttack;
        defence = gDefense;
        recovery = gRecovery;
        const std::size_t first = standin::Calls().size();
        gametest::RunFrame(scenes, {arrows[(frames / 90) % 4]});
        ++frames;
        if (frames == 1) {
            ASSERT_EQ(CountSince(first, Start(gBgmMain) + "3,1)"), 1u) << standin::CallLog();
        }
        if (frames <= 1802) {
            ASSERT_EQ(CountSince(first, heroCentred), 1u) << "frame " << frames;
        }
        timeUpFrame = CountSince(first, Start(gSeTimeUp)) > 0 ? frames : timeUpFrame;
    }
    // Play is created in the first of these frames and asks for the result
    // in its 1802nd update, with the time-up sound; the result follows one
    // frame later.
    EXPECT_EQ(frames, 1803);
    EXPECT_EQ(Count(Start(gBgmMain) + "3,1)"), 1u);
    EXPECT_EQ(Count(Start(gSeTimeUp)), 1u);
    EXPECT_EQ(timeUpFrame, 1802);
    EXPECT_EQ(Count(heroCentred), 1802u) << "the result draws no hero";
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
    EXPECT_EQ(Count("HaltSound(" + std::to_string(gBgmMain) + ")"), 1u);
    EXPECT_EQ(Count(Start(gBgmTitle) + "3,1)"), 1u);
    EXPECT_EQ(Count("DrawImageAt(0,0," + std::to_string(gImgTitle) + ",1)"), 1u);
    EXPECT_EQ(Count("DrawImageCentered("), 0u) << standin::CallLog();

    gAttack = 7;
    gametest::RunFrame(scenes, {kKeyEnter});
    gametest::RunFrame(scenes, {});
    EXPECT_EQ(gAttack + gDefense + gRecovery, 0) << "each play starts from zero scores";
}

} // namespace
