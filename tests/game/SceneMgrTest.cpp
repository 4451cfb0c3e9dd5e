/*
 * These tests check how CSceneMgr switches scenes by comparing the platform calls it records in
 * order. A ChangeScene request only records the wanted scene, and the next Update acts on the last
 * request made. That Update first tears the old scene down, then builds the new one, which starts
 * its music. The scene that made the request still finishes its own update and is drawn once more
 * before the change. A sound that scene started is not halted by the teardown.
 */
#include "frame/Assets.h"
#include "frame/CSceneMgr.h"
#include "frame/Input.h"
#include "frame/Scores.h"
#include "tests/support/GameTestSupport.h"
#include "tests/support/RecordingPlatform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds the exact text logged for a StartSound call; the last argument is fixed at 1 in every
// expectation built here, so Start(gBgmTitle, 3) gives "StartSound(<handle>,3,1)".
std::string Start(int handle, int type) {
    return "StartSound(" + std::to_string(handle) + "," + std::to_string(type) + ",1)";
}
std::string Halt(int handle) { return "HaltSound(" + std::to_string(handle) + ")"; }

// What destroying any scene does: stop the four music tracks, in this order.
std::vector<std::string> Teardown() {
    // The expected sequence opens with a ReleaseImage call ahead of the halts, so a teardown must
    // match this exact order and count.
    return {"ReleaseImage(0,0)", Halt(gBgmMain), Halt(gBgmTitle), Halt(gBgmResult[0]),
            Halt(gBgmResult[1])};
}

class SceneMgrTest : public ::testing::Test {
protected:
    // Resets the game's globals and the call log, so nothing an earlier test left behind reaches
    // this one.
    void SetUp() override { gametest::ResetGame(); }
};

TEST_F(SceneMgrTest, StartsOnTheTitleWithItsMusicAndNothingPending) {
    CSceneMgr scenes;
    // Building the manager alone builds the title, and the title's music start is the only call
    // recorded; clearing the log then leaves only what Update and Draw do.
    EXPECT_EQ(standin::Calls(), std::vector<std::string>{Start(gBgmTitle, 3)});
    standin::ClearCalls();
    scenes.Update();
    scenes.Draw();
    // With no request pending, Update records nothing and Draw draws only the title's image.
    EXPECT_EQ(standin::Calls(), std::vector<std::string>{"DrawImageAt(0,0,102,1)"});
}

TEST_F(SceneMgrTest, ARequestIsOnlyRecordedUntilTheNextUpdate) {
    CSceneMgr scenes;
    standin::ClearCalls();
    scenes.ChangeScene(SceneId::Result);
    EXPECT_TRUE(standin::Calls().empty());

    scenes.Update();
    // Old scene destroyed whole, then the new one built (all scores 0: the
    // failure track), then updated and drawn in the same frame.
    std::vector<std::string> expected = Teardown();
    // The result scene starts its track with type 1, where the title uses 3.
    expected.push_back(Start(gBgmResult[1], 1));
    EXPECT_EQ(standin::Calls(), expected);
    standin::ClearCalls();
    scenes.Draw();
    EXPECT_EQ(standin::Calls(), std::vector<std::string>{"DrawImageAt(0,0,104,1)"});
}

// One parameterised case: the requests are made in order before a single Update.
struct RequestCase {
    const char *name;
    std::vector<SceneId> requests;
    int musicStarted; // the track the scene after the update starts; 0: no change
};

// Lets gtest name a failing case by its name rather than dumping the struct's bytes.
void PrintTo(const RequestCase &c, std::ostream *out) { *out << c.name; }

class SceneRequestTest : public ::testing::TestWithParam<RequestCase> {
protected:
    void SetUp() override { gametest::ResetGame(); }
};

TEST_P(SceneRequestTest, TheLastRequestOfAnUpdateCounts) {
    CSceneMgr scenes;
    standin::ClearCalls();
    for (SceneId id : GetParam().requests) {
        scenes.ChangeScene(id);
    }
    scenes.Update();

    // Only sound starts and halts are counted, so drawing never affects this check.
    const auto starts = standin::CallsStartingWith("StartSound(");
    const auto halts = standin::CallsStartingWith("HaltSound(");
    if (GetParam().musicStarted == 0) {
        EXPECT_TRUE(starts.empty());
        EXPECT_TRUE(halts.empty()) << "the title must not be torn down";
    } else {
        ASSERT_EQ(starts.size(), 1u);
        const std::string track = "StartSound(" + std::to_string(GetParam().musicStarted) + ",";
        // rfind at position 0 is a prefix test; for the case expecting 204, starts[0] must begin
        // with "StartSound(204,".
        EXPECT_EQ(starts[0].rfind(track, 0), 0u) << starts[0];
        // Four halts are exactly one teardown of the old scene.
        EXPECT_EQ(halts.size(), 4u);
    }
}

// None after Result cancels that request, and code 7 is ignored, so in both cases the title stays
// and no teardown happens.
INSTANTIATE_TEST_SUITE_P(
    Requests, SceneRequestTest,
    ::testing::Values(RequestCase{"MenuThenResult", {SceneId::Menu, SceneId::Result}, 204},
                      RequestCase{"ResultThenMenu", {SceneId::Result, SceneId::Menu}, 202},
                      RequestCase{"GameRequested", {SceneId::Game}, 201},
                      RequestCase{"NoneCancels", {SceneId::Result, SceneId::None}, 0},
                      RequestCase{"UnknownCodeIsDropped", {static_cast<SceneId>(7)}, 0}),
    [](const ::testing::TestParamInfo<RequestCase> &param) {
        // The case name becomes the test's suffix, e.g.
        // Requests/SceneRequestTest.TheLastRequestOfAnUpdateCounts/NoneCancels.
        return std::string(param.param.name);
    });

// Menu is the scene already showing, yet asking for it still tears the title down and builds it
// again.
TEST_F(SceneMgrTest, AChangeToTheSameSceneRestartsItsMusic) {
    CSceneMgr scenes;
    standin::ClearCalls();
    scenes.ChangeScene(SceneId::Menu);
    scenes.Update();
    std::vector<std::string> expected = Teardown();
    expected.push_back(Start(gBgmTitle, 3));
    EXPECT_EQ(standin::Calls(), expected);
    EXPECT_EQ(IsSoundPlaying(gBgmTitle), 1);
}

TEST_F(SceneMgrTest, TheDecisionSoundOutlivesTheSceneThatStartedIt) {
    CSceneMgr scenes;
    // A key count of 1 is a fresh press; the count of 2 below is the same key still held.
    gametest::SetKeyCounts({{kKeyEnter, 1}});
    scenes.Update(); // title asks for play and sounds the decision
    EXPECT_EQ(IsSoundPlaying(gSeDecision), 1);
    gametest::SetKeyCounts({{kKeyEnter, 2}});
    scenes.Update(); // the change happens here
    // The teardown halts only the four music tracks, so the decision sound is left playing.
    EXPECT_TRUE(standin::CallsStartingWith(Halt(gSeDecision)).empty());
    EXPECT_EQ(IsSoundPlaying(gSeDecision), 1);
    EXPECT_EQ(IsSoundPlaying(gBgmTitle), 0);
}

// H and Enter pressed together: the title asks for play and still handles H in the same update.
TEST_F(SceneMgrTest, TheRequestingSceneIsDrawnOnceMoreAndNeverUpdatedAgain) {
    CSceneMgr scenes;
    gHardMode = false;
    gametest::SetKeyCounts({{kKeyEnter, 1}, {kKeyH, 1}});
    scenes.Update();
    EXPECT_TRUE(gHardMode) << "the title finishes its update after asking for play";
    standin::ClearCalls();
    scenes.Draw();
    EXPECT_EQ(standin::CallsStartingWith("DrawImageAt(0,0,102,1)").size(), 1u);

    gametest::SetKeyCounts({{kKeyH, 1}});
    scenes.Update();
    EXPECT_TRUE(gHardMode) << "H in the next frame reaches play, not the old title";
}

} // namespace
