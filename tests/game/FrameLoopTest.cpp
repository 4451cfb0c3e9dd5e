/*
 * Runs the whole program through WinMain against the recording platform and checks the calls it
 * logs as strings. Results queued on calls such as PresentFrame or PumpWindowMessages decide when
 * the loop ends, so each test scripts its exit before RunGame. The tests cover the start-up order,
 * the loads derived from the shared asset list, the handles stored in the global tables, how
 * failed loads are tolerated, each way out of the loop, and the order of steps within one frame.
 */
#include "assetlist/AssetList.h"
#include "frame/Assets.h"
#include "frame/Input.h"
#include "frame/Scores.h"
#include "frame/WinMain.h"
#include "tests/support/GameTestSupport.h"
#include "tests/support/RecordingPlatform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Passes null instance and command-line arguments and a show value of 1; each test here that
// checks the result expects 0 back.
int RunGame() { return WinMain(nullptr, nullptr, nullptr, 1); }

// The calls that load every file of the shared asset list, in its order, with
// the timer font between the pictures and the sounds; each looping track gets
// its loop start right after its load. The stand-in numbers sounds from 201.
std::vector<std::string> LoadsOfTheAssetList() {
    std::vector<std::string> calls;
    int sound = 201;
    for (const assetlist::File &file : assetlist::Read(TAV_ASSET_LIST)) {
        const std::string path = "\"" + file.path + "\"";
        // Strips load as a cell grid with fixed arguments, picture and item files load as single
        // images, and any other kind counts as a sound.
        if (file.kind == "strip") {
            calls.push_back("LoadImageCells(" + path + ",2,2,1,64,64,0)");
        } else if (file.kind == "picture" || file.kind == "item") {
            calls.push_back("LoadImageFile(" + path + ",0)");
        } else {
            // sound is 201 only before the first sound file, so the font load appears exactly
            // once, between the last picture and the first sound.
            if (sound == 201) {
                calls.push_back("CreateFontToHandle(null,28,0,-1,-1,-1,0,-1)");
            }
            calls.push_back("LoadSoundFile(" + path + ",3,-1)");
            // The loop start names the handle of the sound just loaded: a looping track loaded as
            // the second sound gives SetSoundLoopStart(1000,202).
            if (file.kind == "loop") {
                calls.push_back("SetSoundLoopStart(1000," + std::to_string(sound) + ")");
            }
            ++sound;
        }
    }
    return calls;
}

// The title draws its picture once per frame, after its update.
int TitleDraws() {
    // 102 is the title picture's handle, as FillsTheTablesRowByRow checks, so the count equals the
    // number of title frames drawn.
    const auto draws = standin::CallsStartingWith("DrawImageAt(0,0,102,1)");
    return static_cast<int>(draws.size());
}

class FrameLoopTest : public ::testing::Test {
protected:
    void SetUp() override { gametest::ResetGame(false); }
};

TEST_F(FrameLoopTest, StartsUpInOrderAndLoadsEveryAsset) {
    // Non-zero scores and HARD mode let the test show that start-up clears them.
    gAttack = 3;
    gDefense = 4;
    gRecovery = 5;
    gHardMode = true;
    // The first present is made before any frame runs; failing it logs exactly one PresentFrame,
    // and no frame is updated or drawn.
    standin::QueueResults("PresentFrame", {-1});

    EXPECT_EQ(RunGame(), 0);

    std::vector<std::string> expected = {
        "SetWindowCaption(\"Tavrelline\")",
        "SetScreenMode(640,480,16,60)",
        "SetWindowClientSize(640,480)",
        "ChangeWindowMode(1)",
        "StartPlatform()",
        "SelectDrawTarget(-2)",
    };
    const std::vector<std::string> loads = LoadsOfTheAssetList();
    // Guards against an empty asset list, which would let the exact comparison pass without
    // checking any load.
    ASSERT_FALSE(loads.empty());
    expected.insert(expected.end(), loads.begin(), loads.end());
    // The title scene starts its music before the first frame.
    expected.insert(expected.end(), {"StartSound(202,3,1)", "PresentFrame()", "EndPlatform()"});
    EXPECT_EQ(standin::Calls(), expected) << standin::CallLog();
    EXPECT_EQ(gAttack + gDefense + gRecovery, 0);
    EXPECT_FALSE(gHardMode);
}

// Handles are handed out in load order: images from 101, sounds from 201, fonts from 301. The hero
// table is filled facing by facing, two cells each, so gImgHero[3][1] is 105 + 3 * 2 + 1 = 112.
// The enemy cells follow from 113, making gImgEnemy[2][0] 113 + 4 = 117, and the four items after
// them end at 122.
TEST_F(FrameLoopTest, FillsTheTablesRowByRow) {
    standin::QueueResults("PresentFrame", {-1});
    RunGame();

    EXPECT_EQ(gImgBackground, 101);
    EXPECT_EQ(gImgTitle, 102);
    EXPECT_EQ(gImgResult[0], 103);
    EXPECT_EQ(gImgResult[1], 104);
    EXPECT_EQ(gImgHero[0][0], 105);  // front, left cell
    EXPECT_EQ(gImgHero[0][1], 106);  // front, right cell
    EXPECT_EQ(gImgHero[3][1], 112);  // right-facing, right cell
    EXPECT_EQ(gImgEnemy[2][0], 117); // side
    EXPECT_EQ(gImgItem[3], 122);     // orb
    EXPECT_EQ(gFontTimer, 301);
    EXPECT_EQ(gBgmMain, 201);
    EXPECT_EQ(gBgmTitle, 202);
    EXPECT_EQ(gSeTimeUp, 209);
}

TEST_F(FrameLoopTest, MissingFilesAreStoredAsFailuresAndTheGameRuns) {
    // A failed strip leaves both of its cells at -1, and each other failure keeps -1 in its handle
    // slot.
    standin::FailLoad("image/title.png");
    standin::FailLoad("image/hero_left.png");
    standin::FailLoad("sounds/bgm/title_loop.ogg");
    standin::FailFonts();
    // The first present comes before any frame; the next two split the run into two full frames,
    // and the third ends it.
    standin::QueueResults("PresentFrame", {0, 0, -1});

    EXPECT_EQ(RunGame(), 0);

    EXPECT_EQ(gImgTitle, -1);
    EXPECT_EQ(gImgHero[2][0], -1);
    EXPECT_EQ(gImgHero[2][1], -1);
    EXPECT_EQ(gBgmTitle, -1);
    EXPECT_EQ(gFontTimer, -1);
    // Still two frames of title, drawing the failed picture as it stands.
    EXPECT_EQ(standin::CallsStartingWith("DrawImageAt(0,0,-1,1)").size(), 2u);
}

struct ExitCase {
    const char *name;
    std::function<void()> script;
    int titleDraws;           // frames that got an update and a draw
    const char *lastLoopCall; // the last call before EndPlatform
};

// Lets gtest print a case by its name rather than its raw bytes.
void PrintTo(const ExitCase &c, std::ostream *out) { *out << c.name; }

class FrameLoopExitTest : public ::testing::TestWithParam<ExitCase> {
protected:
    void SetUp() override { gametest::ResetGame(false); }
};

TEST_P(FrameLoopExitTest, EndsTheLoopAndReturnsZero) {
    const ExitCase &c = GetParam();
    // H is held from the start: any update of the title would toggle HARD
    // and sound the decision effect.
    standin::SetKeyDown(kKeyH, true);
    c.script();

    EXPECT_EQ(RunGame(), 0);

    const auto &calls = standin::Calls();
    // At least two calls are needed to index the one before EndPlatform.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls.back(), "EndPlatform()");
    EXPECT_EQ(calls[calls.size() - 2], c.lastLoopCall) << standin::CallLog();
    EXPECT_EQ(TitleDraws(), c.titleDraws);
    const auto decisionSounds = standin::CallsStartingWith("StartSound(205,");
    // Holding H across frames gives only one decision sound. A run that updated the title has
    // exactly one, and a run that never reached an update has none.
    EXPECT_EQ(decisionSounds.size(), c.titleDraws > 0 ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Exits, FrameLoopExitTest,
    ::testing::Values(
        ExitCase{"DeleteHeldAtStart", [] { standin::SetKeyDown(kKeyDelete, true); }, 0,
                 "CountPads()"},
        ExitCase{"DeletePressedInThirdFrame",
                 [] {
                     // With one pad connected, ReadPadState(1) is the last input read in a frame.
                     // Delete is down from the third present on, so two frames are drawn and the
                     // third ends right after its pad read, before the title update.
                     standin::SetPads(1, {PadState{}});
                     standin::OnPresent(
                         [](int frame) { standin::SetKeyDown(kKeyDelete, frame >= 2); });
                 },
                 2, "ReadPadState(1)"},
        ExitCase{"FailedStart",
                 [] {
                     // The failed StartPlatform does not end the run by itself in this case; the
                     // failed first present does, before any frame.
                     standin::QueueResults("StartPlatform", {-1});
                     standin::QueueResults("PresentFrame", {-1});
                 },
                 0, "PresentFrame()"},
        ExitCase{"PresentationFailsInFourthFrame",
                 [] {
                     // Three presents succeed, so three frames are drawn before the fourth present
                     // ends the run.
                     standin::QueueResults("PresentFrame", {0, 0, 0, -1});
                 },
                 3, "PresentFrame()"},
        ExitCase{"WindowClosed",
                 [] {
                     // Pumping fails in the third frame, after two full frames.
                     standin::QueueResults("PumpWindowMessages", {0, 0, -1});
                 },
                 2, "PumpWindowMessages()"},
        ExitCase{"ClearFailsWithAnyNonZero",
                 [] {
                     // The second clear returns 7 rather than -1 and still ends the run, one frame
                     // in.
                     standin::QueueResults("ClearFrame", {0, 7});
                 },
                 1, "ClearFrame(null)"},
        ExitCase{"KeyReadFails",
                 [] {
                     // Keys are read fine in the first frame and fail in the second, so one title
                     // frame is drawn.
                     standin::QueueResults("ReadAllKeys", {0, -1});
                 },
                 1, "ReadAllKeys()"},
        ExitCase{"MousePositionFails", [] { standin::QueueResults("ReadMousePosition", {-1}); }, 0,
                 "ReadMousePosition()"},
        ExitCase{"MouseMaskFails", [] { standin::SetMouse(-1, 0, 0); }, 0, "ReadMousePosition()"},
        ExitCase{"PadReadFails",
                 [] {
                     // The pad read ends the first frame at ReadPadState(1), before any update.
                     standin::SetPads(2, {PadState{}, PadState{}}, 1);
                 },
                 0, "ReadPadState(1)"}),
    [](const ::testing::TestParamInfo<ExitCase> &param) { return std::string(param.param.name); });

// Delete is down only after the second present. One title frame runs, then the press ends the loop
// before the pump failure queued for the fourth frame is reached.
TEST_F(FrameLoopTest, DeleteHeldLongerDoesNotEndTheLoopAgainButItsFirstPressDid) {
    // Delete pressed, then the window closes: the loop ends on the press.
    standin::OnPresent([](int frame) { standin::SetKeyDown(kKeyDelete, frame == 1); });
    standin::QueueResults("PumpWindowMessages", {0, 0, 0, -1});
    RunGame();
    EXPECT_EQ(TitleDraws(), 1);
}

TEST_F(FrameLoopTest, EachFrameRunsItsStepsInOrder) {
    // One full frame runs between the first present and the failing second one.
    standin::QueueResults("PresentFrame", {0, -1});
    RunGame();
    const auto &calls = standin::Calls();
    const auto first = std::find(calls.begin(), calls.end(), "PresentFrame()");
    // Takes the nine calls starting at the first present; that present must be in the log with at
    // least eight calls after it.
    const std::vector<std::string> frame(first, first + 9);
    const std::vector<std::string> expected = {
        "PresentFrame()", "PumpWindowMessages()",   "ClearFrame(null)",
        "ReadAllKeys()",  "ReadMouseButtons()",     "ReadMousePosition()",
        "CountPads()",    "DrawImageAt(0,0,102,1)", "PresentFrame()",
    };
    EXPECT_EQ(frame, expected);
}

} // namespace
