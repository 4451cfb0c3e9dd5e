/*
 * Tests the title scene CMenuScene. Constructing it starts the title music and clears gHardMode.
 * Update acts only on key counts of exactly 1, as set through gametest::SetKeyCounts: Enter or
 * Space requests the Game scene, H toggles hard mode and M swaps the music. Draw shows the
 * background and, in hard mode, a HARD label. Platform calls are recorded as strings, so the tests
 * call ClearCalls after construction to compare only the exact calls one Update or Draw makes.
 */
#include "frame/Assets.h"
#include "frame/Input.h"
#include "frame/Scores.h"
#include "scenes/CMenuScene.h"
#include "tests/support/GameTestSupport.h"
#include "tests/support/RecordingPlatform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class MenuSceneTest : public ::testing::Test {
protected:
    void SetUp() override { gametest::ResetGame(); }
    // Records each scene the scene under test asks for in mRequests.
    gametest::CRecordingChanger mChanger;
};

TEST_F(MenuSceneTest, ConstructionStartsTheTitleMusicAndClearsHard) {
    gHardMode = true;
    CMenuScene title(&mChanger);
    // Construction makes exactly one platform call, so no other sound or draw happens at that
    // point.
    EXPECT_EQ(standin::Calls(), std::vector<std::string>{"StartSound(202,3,1)"});
    EXPECT_FALSE(gHardMode);
}

// One title-screen frame: key/count pairs to install, whether Game is requested, how many
// StartSound(205,1,1) calls are expected and the final hard flag.
struct KeyCase {
    const char *name;
    std::vector<std::pair<int, int>> keys;
    bool requestsPlay;
    int decisionSounds;
    bool hardAfter; // HARD starts off
};

// Lets gtest print a failing case by its name instead of its bytes.
void PrintTo(const KeyCase &c, std::ostream *out) { *out << c.name; }

class MenuKeyTest : public ::testing::TestWithParam<KeyCase> {
protected:
    void SetUp() override { gametest::ResetGame(); }
    gametest::CRecordingChanger mChanger;
};

TEST_P(MenuKeyTest, ActsOnFreshPressesOnly) {
    const KeyCase &c = GetParam();
    CMenuScene title(&mChanger);
    // Drops the construction's music call, so only this Update's sound calls are counted.
    standin::ClearCalls();
    gametest::SetKeyCounts(c.keys);

    title.Update();

    EXPECT_EQ(mChanger.mRequests.size(), c.requestsPlay ? 1u : 0u);
    if (c.requestsPlay) {
        EXPECT_EQ(mChanger.mRequests[0], SceneId::Game);
    }
    EXPECT_EQ(standin::CallsStartingWith("StartSound(205,1,1)").size(),
              static_cast<std::size_t>(c.decisionSounds));
    EXPECT_EQ(gHardMode, c.hardAfter);
}

// Enter and Space together still give one request and one sound; Enter with H gives two sounds,
// one for each key. Any count above 1 is ignored, and M swaps music without a decision sound.
INSTANTIATE_TEST_SUITE_P(
    Keys, MenuKeyTest,
    ::testing::Values(
        KeyCase{"Nothing", {}, false, 0, false}, KeyCase{"Enter", {{kKeyEnter, 1}}, true, 1, false},
        KeyCase{"Space", {{kKeySpace, 1}}, true, 1, false},
        KeyCase{"EnterAndSpaceTogether", {{kKeyEnter, 1}, {kKeySpace, 1}}, true, 1, false},
        KeyCase{"EnterHeld", {{kKeyEnter, 2}}, false, 0, false},
        KeyCase{"H", {{kKeyH, 1}}, false, 1, true}, KeyCase{"HHeld", {{kKeyH, 5}}, false, 0, false},
        KeyCase{"EnterWithH", {{kKeyEnter, 1}, {kKeyH, 1}}, true, 2, true},
        KeyCase{"MPlaysNoDecisionSound", {{kKeyM, 1}}, false, 0, false},
        KeyCase{"KeysOfOtherScenes",
                {{kKeyEscape, 1}, {kKeyI, 1}, {kKeyLeft, 1}, {kKeyUp, 1}},
                false,
                0,
                false}),
    [](const ::testing::TestParamInfo<KeyCase> &param) { return std::string(param.param.name); });

TEST_F(MenuSceneTest, HardLabelFollowsTheFlagFrameByFrame) {
    CMenuScene title(&mChanger);
    // H pressed in frames 1 and 3, held in frame 2.
    const int hCounts[] = {0, 1, 2, 0, 1, 0};
    const bool labelShown[] = {false, true, true, true, false, false};
    for (int frame = 0; frame < 6; ++frame) {
        gametest::SetKeyCounts({{kKeyH, hCounts[frame]}});
        standin::ClearCalls();
        title.Update();
        title.Draw();
        const auto labels = standin::CallsStartingWith("DrawTextFormat(");
        if (labelShown[frame]) {
            // The label is drawn only in hard mode, as a single red text call at (580,460).
            EXPECT_EQ(labels, std::vector<std::string>{"DrawTextFormat(580,460,#ff0000,\"HARD\")"})
                << "frame " << frame;
        } else {
            EXPECT_TRUE(labels.empty()) << "frame " << frame;
        }
        // The background is the first image drawn in every frame, whatever the flag.
        EXPECT_EQ(standin::CallsStartingWith("DrawImageAt(")[0], "DrawImageAt(0,0,102,1)");
    }
}

TEST_F(MenuSceneTest, MSwapsTheMusicBothWays) {
    CMenuScene title(&mChanger);
    // Each M checks whether track 202 is playing, halts whichever track is current and starts the
    // other one, so three presses alternate 202→201→202→201.
    const std::vector<std::vector<std::string>> swaps = {
        {"IsSoundPlaying(202)", "HaltSound(202)", "StartSound(201,3,1)"},
        {"IsSoundPlaying(202)", "HaltSound(201)", "StartSound(202,3,1)"},
        {"IsSoundPlaying(202)", "HaltSound(202)", "StartSound(201,3,1)"},
    };
    for (const auto &swap : swaps) {
        gametest::SetKeyCounts({{kKeyM, 1}});
        standin::ClearCalls();
        title.Update();
        EXPECT_EQ(standin::Calls(), swap);
    }
}

TEST_F(MenuSceneTest, MWithTheTitleTrackMissingHaltsPlayAndStartsNothingAudible) {
    // With the title track id at -1, the check and the new start both use -1, while 201 is still
    // halted.
    gBgmTitle = -1;
    CMenuScene title(&mChanger);
    gametest::SetKeyCounts({{kKeyM, 1}});
    standin::ClearCalls();
    title.Update();
    const std::vector<std::string> expected = {"IsSoundPlaying(-1)", "HaltSound(201)",
                                               "StartSound(-1,3,1)"};
    EXPECT_EQ(standin::Calls(), expected);
}

TEST_F(MenuSceneTest, MWhenTheTitleTrackHasEndedStartsItAgain) {
    CMenuScene title(&mChanger);
    // If the title track has stopped on its own, M starts it again; only the last call is checked.
    standin::SetSoundPlaying(gBgmTitle, false);
    gametest::SetKeyCounts({{kKeyM, 1}});
    standin::ClearCalls();
    title.Update();
    EXPECT_EQ(standin::Calls().back(), "StartSound(202,3,1)");
}

} // namespace
