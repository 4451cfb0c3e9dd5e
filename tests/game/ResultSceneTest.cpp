#include "frame/Assets.h"
#include "frame/Input.h"
#include "frame/Scores.h"
#include "scenes/CResultScene.h"
#include "tests/support/GameTestSupport.h"
#include "tests/support/RecordingPlatform.h"
#include "tests/support/ResultSceneProbe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kAttackShort = "攻撃が足りないみたい";
const std::string kDefenceShort = "防御が足りないみたい";
const std::string kRecoveryShort = "回復が足りないみたい";
const std::string kTotalShort = "総合力が足りないみたい";
const std::string kPraiseHard = "とてもハードないい勇者になれました！";
const std::string kPraise = "とてもいい勇者になれました！";

// The scores and mode to judge, and the expected verdict and messages in display order.
struct JudgementCase {
    const char *name;
    bool hard;
    int attack, defence, recovery;
    bool success;
    std::vector<std::string> messages;
};

void PrintTo(const JudgementCase &c, std::ostream *out) { *out << c.name; }

class ResultJudgementTest : public ::testing::TestWithParam<JudgementCase> {
protected:
    void SetUp() override { gametest::ResetGame(); }
    gametest::CRecordingChanger mChanger;
};

TEST_P(ResultJudgementTest, JudgesTheScoresAndGivesAdvice) {
    const JudgementCase &c = GetParam();
    gHardMode = c.hard;
    gAttack = c.attack;
    gDefense = c.defence;
    gRecovery = c.recovery;

    CResultScene result(&mChanger);

    EXPECT_EQ(CResultSceneProbe::Success(result), c.success);
    EXPECT_EQ(CResultSceneProbe::Messages(result), c.messages);
    // Index 0 of the track and picture tables is used on success and index 1 on failure.
    const int track = c.success ? gBgmResult[0] : gBgmResult[1];
    EXPECT_EQ(standin::Calls(),
              std::vector<std::string>{"StartSound(" + std::to_string(track) + ",1,1)"});
    standin::ClearCalls();
    result.Draw();
    const int picture = c.success ? gImgResult[0] : gImgResult[1];
    EXPECT_EQ(standin::Calls(),
              std::vector<std::string>{"DrawImageAt(0,0," + std::to_string(picture) + ",1)"});
    // Judging only reads the scores.
    EXPECT_EQ(gAttack, c.attack) << "judging changes no score";
}

// The normal cases pin attack and defence at 5, recovery as short at 4 and enough at 6, and the
// sum at 25 (5+5+15 passes, 5+5+14 fails). Hard raises attack to 10 and the sum to 45 (10+10+25
// passes, 15+15+14 fails). Each shortfall adds its own message in the order attack, defence,
// recovery, total, and praise appears only on success.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResultJudgementTest,
    ::testing::Values(
        JudgementCase{"NormalAllZero",
                      false,
                      0,
                      0,
                      0,
                      false,
                      {kAttackShort, kDefenceShort, kRecoveryShort, kTotalShort}},
        JudgementCase{"NormalEveryThresholdMet", false, 5, 5, 15, true, {kPraise}},
        JudgementCase{"NormalSumShortByOne", false, 5, 5, 14, false, {kTotalShort}},
        JudgementCase{"NormalSixEach", false, 6, 6, 6, false, {kTotalShort}},
        JudgementCase{"NormalAttackShortByOne", false, 4, 30, 30, false, {kAttackShort}},
        JudgementCase{"NormalDefenceShort", false, 30, 4, 30, false, {kDefenceShort}},
        JudgementCase{"NormalRecoveryShort", false, 30, 30, 4, false, {kRecoveryShort}},
        JudgementCase{"HardEveryThresholdMet", true, 10, 10, 25, true, {kPraiseHard}},
        JudgementCase{"HardSumShortByOne", true, 15, 15, 14, false, {kTotalShort}},
        JudgementCase{"HardAttackShortByOne", true, 9, 20, 20, false, {kAttackShort}},
        JudgementCase{"HardWithNormalWinningScores",
                      true,
                      5,
                      5,
                      15,
                      false,
                      {kAttackShort, kDefenceShort, kTotalShort}},
        JudgementCase{"NegativeScoresCompareSigned", false, -1, 20, 20, false, {kAttackShort}}),
    [](const ::testing::TestParamInfo<JudgementCase> &param) {
        return std::string(param.param.name);
    });

class ResultSceneTest : public ::testing::Test {
protected:
    void SetUp() override { gametest::ResetGame(); }
    gametest::CRecordingChanger mChanger;
};

TEST_F(ResultSceneTest, PanelBoxGrowsWithTheMessages) {
    struct Case {
        int attack, defence, recovery;
        int boxBottom;
    };
    // One, two, three and four messages.
    const Case cases[] = {{5, 5, 15, 170}, {0, 0, 30, 200}, {0, 0, 20, 230}, {0, 0, 0, 260}};
    for (const Case &c : cases) {
        gametest::ResetGame();
        gAttack = c.attack;
        gDefense = c.defence;
        gRecovery = c.recovery;
        CResultScene result(&mChanger);
        gametest::SetKeyCounts({{kKeyI, 1}});
        result.Update();
        standin::ClearCalls();
        result.Draw();

        const auto &messages = CResultSceneProbe::Messages(result);
        // Expected order: the verdict picture, a blended black box, the blend reset, the score
        // line at y=70, then one line per message at y = 130 + 30 × index.
        std::vector<std::string> expected = {
            "DrawImageAt(0,0," + std::to_string(CResultSceneProbe::Success(result) ? 103 : 104) +
                ",1)",
            "SelectBlend(1,150)",
            "DrawBoxArea(150,50,490," + std::to_string(c.boxBottom) + ",#000000,1)",
            "SelectBlend(0,0)",
            "DrawTextFormat(170,70,#ffffff,\"攻撃:" + std::to_string(c.attack) + " 防御:" +
                std::to_string(c.defence) + " 回復:" + std::to_string(c.recovery) + "\")",
        };
        for (std::size_t i = 0; i < messages.size(); ++i) {
            expected.push_back("DrawTextFormat(170," + std::to_string(130 + 30 * i) +
                               ",#ffffff,\"" + messages[i] + "\")");
        }
        EXPECT_EQ(standin::Calls(), expected) << messages.size() << " messages";
    }
}

TEST_F(ResultSceneTest, HardShowsTheRedLabelOnThePanel) {
    gHardMode = true;
    CResultScene result(&mChanger);
    gametest::SetKeyCounts({{kKeyI, 1}});
    result.Update();
    standin::ClearCalls();
    result.Draw();
    const auto texts = standin::CallsStartingWith("DrawTextFormat(");
    ASSERT_GE(texts.size(), 2u);
    // The red HARD label is the second text drawn, right after the score line.
    EXPECT_EQ(texts[1], "DrawTextFormat(400,70,#ff0000,\"HARD\")");
}

TEST_F(ResultSceneTest, IOpensAndClosesThePanelOncePerPress) {
    CResultScene result(&mChanger);
    // The count of 1 at frame 1 opens the panel, which stays open through the held counts and the
    // release. The next 1, at frame 5, closes it, and none of this requests a scene.
    const int iCounts[] = {0, 1, 2, 3, 0, 1};
    const bool shown[] = {false, true, true, true, true, false};
    for (int frame = 0; frame < 6; ++frame) {
        gametest::SetKeyCounts({{kKeyI, iCounts[frame]}});
        result.Update();
        standin::ClearCalls();
        result.Draw();
        EXPECT_EQ(standin::CallsStartingWith("SelectBlend(1,150)").size(), shown[frame] ? 1u : 0u)
            << "frame " << frame;
    }
    EXPECT_TRUE(mChanger.mRequests.empty());
}

TEST_F(ResultSceneTest, EnterOrSpaceReturnsToTheTitleAndIStillFlips) {
    const std::vector<std::vector<std::pair<int, int>>> presses = {
        {{kKeyEnter, 1}}, {{kKeySpace, 1}}, {{kKeyEnter, 1}, {kKeySpace, 1}, {kKeyI, 1}}};
    for (const auto &keys : presses) {
        gametest::CRecordingChanger changer;
        CResultScene result(&changer);
        gametest::SetKeyCounts(keys); // the scene's very first update
        result.Update();
        EXPECT_EQ(changer.mRequests, std::vector<SceneId>{SceneId::Menu});
        EXPECT_EQ(CResultSceneProbe::PanelShown(result), keys.size() == 3);
    }
}

TEST_F(ResultSceneTest, OtherKeysDoNothing) {
    CResultScene result(&mChanger);
    standin::ClearCalls();
    // Keys of other scenes and held counts of this scene's own keys cause no request, no platform
    // call, no panel and no hard-mode change.
    gametest::SetKeyCounts({{kKeyEscape, 1},
                            {kKeyH, 1},
                            {kKeyM, 1},
                            {kKeyLeft, 1},
                            {kKeyUp, 1},
                            {kKeyEnter, 2},
                            {kKeySpace, 3},
                            {kKeyI, 2}});
    result.Update();
    EXPECT_TRUE(mChanger.mRequests.empty());
    EXPECT_TRUE(standin::Calls().empty());
    EXPECT_FALSE(CResultSceneProbe::PanelShown(result));
    EXPECT_FALSE(gHardMode);
}

} // namespace
