/*
 * Checks what CGameScene::Draw records for a given scene state. Every image handle is set to a
 * number that names its picture, so each drawn handle in the log shows which hero facing, enemy
 * row, animation cell or item was chosen. The probe places the hero, enemies and items and sets
 * the counters directly. Each case clears the log before drawing, so the comparisons see only that
 * draw's calls: nine background tiles, the hero, enemies, items, then the score bars, numbers,
 * item icons, the HARD label and the timer.
 */
#include "scenes/CGameScene.h"

#include "frame/Assets.h"
#include "frame/Scores.h"
#include "tests/support/GameSceneProbe.h"
#include "tests/support/GameTestSupport.h"
#include "tests/support/RecordingPlatform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

// Handles that say what they are: background 1, hero 10 * (facing + 1) +
// frame, enemy 50 + 10 * row + frame, items 90 + kind, timer font 7.
void SetRecognisableHandles() {
    gImgBackground = 1;
    for (int facing = 0; facing < 4; ++facing) {
        for (int frame = 0; frame < 2; ++frame) {
            // Facing indexes run Front, Back, Left, Right, so Left with cell 1 is 10 * 3 + 1 = 31.
            gImgHero[facing][frame] = 10 * (facing + 1) + frame;
        }
    }
    for (int row = 0; row < 3; ++row) {
        for (int frame = 0; frame < 2; ++frame) {
            // Rows 0, 1 and 2 give 50, 60 and 70; the cases below use row 2 for both side facings.
            gImgEnemy[row][frame] = 50 + 10 * row + frame;
        }
    }
    for (int kind = 0; kind < 4; ++kind) {
        gImgItem[kind] = 90 + kind;
    }
    gFontTimer = 7;
}

class PlayDraw : public ::testing::Test {
protected:
    void SetUp() override {
        gametest::ResetGame();
        SetRecognisableHandles();
        mScene = std::make_unique<CGameScene>(&mChanger);
        Probe().Frame() = 1; // a drawn scene has had at least one update
        // Drops the main music start logged by the constructor.
        standin::ClearCalls();
    }

    Calls DrawAndTake(const std::string &prefix) {
        standin::ClearCalls();
        mScene->Draw();
        // Keeps, in order, only the draw's calls whose text begins with the prefix.
        return standin::CallsStartingWith(prefix);
    }

    CGameSceneProbe Probe() { return CGameSceneProbe(*mScene); }

    gametest::CRecordingChanger mChanger;
    std::unique_ptr<CGameScene> mScene;
};

TEST_F(PlayDraw, DrawsBackgroundHeroEnemiesItemsThenHud) {
    CGameSceneProbe probe = Probe();
    probe.HeroFacing() = Facing::Back;
    // Age 12 lies in the second ten-update span, so this enemy uses cell 1 and, facing left, is
    // mirrored: handle 71 with flag 1.
    Enemy &older = probe.AddEnemy(400, 300, EnemyKind::Wander);
    older.age = 12;
    older.facing = Facing::Left;
    // A chasing enemy at age 0 facing back draws row 1, cell 0: handle 60.
    Enemy &newer = probe.AddEnemy(200, 100, EnemyKind::Chase);
    newer.facing = Facing::Back;
    // An inactive slot holding real values must not be drawn; only slot 1's orb, handle 93,
    // appears.
    probe.ItemAt(0) = Item{330.0, 250.0, 32.0, ItemKind::Sword, false};
    probe.PutItem(1, 250, 260, ItemKind::Orb);
    // Attack 0 leaves a zero-width bar ending at its start, 32. Defense 19 ends at 352 + 19 * 13 =
    // 599. Recovery 25 is capped at 20 and ends at 32 + 260 = 292, while its number still reads
    // 25.
    gAttack = 0;
    gDefense = 19;
    gRecovery = 25;
    gHardMode = true;

    mScene->Draw();

    // The hero at its start point leaves the map offset at zero, so world positions equal screen
    // positions and the tile block starts at (-640,-480). The icons use the sword, shield and
    // portion handles at half scale.
    EXPECT_EQ(standin::Calls(), (Calls{
                                    "DrawImageAt(-640,-480,1,1)",
                                    "DrawImageAt(-640,0,1,1)",
                                    "DrawImageAt(-640,480,1,1)",
                                    "DrawImageAt(0,-480,1,1)",
                                    "DrawImageAt(0,0,1,1)",
                                    "DrawImageAt(0,480,1,1)",
                                    "DrawImageAt(640,-480,1,1)",
                                    "DrawImageAt(640,0,1,1)",
                                    "DrawImageAt(640,480,1,1)",
                                    "DrawImageCentered(320,240,1,0,20,1,0)",
                                    "DrawImageCentered(400,300,1,0,71,1,1)",
                                    "DrawImageCentered(200,100,1,0,60,1,0)",
                                    "DrawImageCentered(250,260,1,0,93,1,0)",
                                    "DrawBoxArea(0,0,640,64,#969696,1)",
                                    "DrawBoxArea(32,4,32,28,#ff0000,1)",
                                    "DrawBoxArea(352,4,599,28,#0000ff,1)",
                                    "DrawBoxArea(32,36,292,60,#00ff00,1)",
                                    "DrawTextFormat(37,8,#ffffff,\"0\")",
                                    "DrawTextFormat(604,8,#ffffff,\"19\")",
                                    "DrawTextFormat(297,40,#ffffff,\"25\")",
                                    "DrawImageCentered(16,16,0.5,0,90,1,0)",
                                    "DrawImageCentered(336,16,0.5,0,91,1,0)",
                                    "DrawImageCentered(16,48,0.5,0,92,1,0)",
                                    "DrawTextFormat(430,40,#ff0000,\"HARD\")",
                                    "DrawTextFormatWithFont(500,32,#ffffff,7,\"残り29秒\")",
                                }))
        << standin::CallLog();
}

struct BackgroundCase {
    double heroX, heroY;
    int left, top; // of the first tile drawn
};

class Background : public PlayDraw, public ::testing::WithParamInterface<BackgroundCase> {};

// Nine tiles column by column; inside the world bounds the middle one lies
// under the hero at the screen centre.
TEST_P(Background, BlockFollowsTheHero) {
    const BackgroundCase &c = GetParam();
    Probe().PlaceHero(c.heroX, c.heroY);

    const Calls tiles = DrawAndTake("DrawImageAt(");

    Calls expected;
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row) {
            expected.push_back("DrawImageAt(" + std::to_string(c.left + 640 * column) + "," +
                               std::to_string(c.top + 480 * row) + ",1,1)");
        }
    }
    EXPECT_EQ(tiles, expected);
    // The middle column, the second of three, must cover the screen centre at x 320, and the
    // middle row must cover y 240.
    EXPECT_LE(c.left + 640, 320);
    EXPECT_GT(c.left + 1280, 320);
    EXPECT_LE(c.top + 480, 240);
    EXPECT_GT(c.top + 960, 240);
}

// Each left follows the tile that holds the hero. With hero x -4 the map offset is 324, the hero
// lies in the tile from -640 to 0, the block starts one tile further left at -1280, and -1280 +
// 324 = -956. Hero x 640 begins a new tile, so its block starts at world 0 and shows at -320.
INSTANTIATE_TEST_SUITE_P(
    Positions, Background,
    ::testing::Values(BackgroundCase{320, 240, -640, -480}, BackgroundCase{0, 0, -320, -240},
                      BackgroundCase{-4, -4, -956, -716}, BackgroundCase{-640, -480, -320, -240},
                      BackgroundCase{639, 479, -959, -719}, BackgroundCase{640, 480, -320, -240},
                      BackgroundCase{1276, 956, -956, -716}));

struct HeroCase {
    int frame;
    Facing facing;
    int handle;
};

class HeroPicture : public PlayDraw, public ::testing::WithParamInterface<HeroCase> {};

TEST_P(HeroPicture, RowFromFacingColumnEveryFifteenFrames) {
    const HeroCase &c = GetParam();
    CGameSceneProbe probe = Probe();
    // The hero is placed far from the origin to show that it is drawn at the screen centre
    // wherever it stands.
    probe.PlaceHero(-1000, 2000);
    probe.Frame() = c.frame;
    probe.HeroFacing() = c.facing;

    const Calls drawn = DrawAndTake("DrawImageCentered(320,240,");

    EXPECT_EQ(drawn, Calls{"DrawImageCentered(320,240,1,0," + std::to_string(c.handle) + ",1,0)"});
}

// The cell is (frame / 15) % 2: 14 gives 0, 15 and 29 give 1, 30 gives 0, and 1801 gives 120 % 2 =
// 0.
INSTANTIATE_TEST_SUITE_P(
    Frames, HeroPicture,
    ::testing::Values(HeroCase{1, Facing::Front, 10}, HeroCase{14, Facing::Back, 20},
                      HeroCase{15, Facing::Left, 31}, HeroCase{29, Facing::Right, 41},
                      HeroCase{30, Facing::Front, 10}, HeroCase{1801, Facing::Front, 10}));

struct EnemyCase {
    int age;
    Facing facing;
    int handle;
    int mirror;
};

class EnemyPicture : public PlayDraw, public ::testing::WithParamInterface<EnemyCase> {};

TEST_P(EnemyPicture, RowAndMirrorFromFacingColumnEveryTenUpdates) {
    const EnemyCase &c = GetParam();
    CGameSceneProbe probe = Probe();
    probe.PlaceHero(1000, -100);
    // Ten to the right of the hero and twenty above it, the enemy is drawn at (330, 220).
    Enemy &enemy = probe.AddEnemy(1010, -120, EnemyKind::Wander);
    enemy.age = c.age;
    enemy.facing = c.facing;

    const Calls drawn = DrawAndTake("DrawImageCentered(330,220,");

    EXPECT_EQ(drawn, Calls{"DrawImageCentered(330,220,1,0," + std::to_string(c.handle) + ",1," +
                           std::to_string(c.mirror) + ")"});
}

// The cell is (age / 10) % 2, so 19 gives 1 and 600 gives 0. Both side facings share row 2, and
// only a left-facing enemy sets the mirror flag.
INSTANTIATE_TEST_SUITE_P(
    Ages, EnemyPicture,
    ::testing::Values(EnemyCase{0, Facing::Front, 50, 0}, EnemyCase{9, Facing::Back, 60, 0},
                      EnemyCase{10, Facing::Left, 71, 1}, EnemyCase{19, Facing::Right, 71, 0},
                      EnemyCase{20, Facing::Right, 70, 0}, EnemyCase{600, Facing::Left, 70, 1}));

struct BarCase {
    int points;
    int attackEnd, defenseEnd; // recovery ends where attack does
};

class ScoreBars : public PlayDraw, public ::testing::WithParamInterface<BarCase> {};

TEST_P(ScoreBars, GrowThirteenPixelsAPointUpToTwenty) {
    const BarCase &c = GetParam();
    gAttack = c.points;
    gDefense = c.points;
    gRecovery = c.points;
    const std::string a = std::to_string(c.attackEnd);
    const std::string d = std::to_string(c.defenseEnd);
    const std::string number = "#ffffff,\"" + std::to_string(c.points) + "\")";

    const Calls bars = DrawAndTake("DrawBoxArea(");
    const Calls texts = standin::CallsStartingWith("DrawTextFormat(");

    EXPECT_EQ(bars, (Calls{"DrawBoxArea(0,0,640,64,#969696,1)",
                           "DrawBoxArea(32,4," + a + ",28,#ff0000,1)",
                           "DrawBoxArea(352,4," + d + ",28,#0000ff,1)",
                           "DrawBoxArea(32,36," + a + ",60,#00ff00,1)"}));
    // Each number sits five pixels past the end of its bar.
    EXPECT_EQ(texts,
              (Calls{"DrawTextFormat(" + std::to_string(c.attackEnd + 5) + ",8," + number,
                     "DrawTextFormat(" + std::to_string(c.defenseEnd + 5) + ",8," + number,
                     "DrawTextFormat(" + std::to_string(c.attackEnd + 5) + ",40," + number}));
}

// Bars grow 13 pixels a point from 32 and 352, so one point gives 45 and 365. Past 20 they stop
// growing, so 57 ends where 20 does, at 292 and 612.
INSTANTIATE_TEST_SUITE_P(Points, ScoreBars,
                         ::testing::Values(BarCase{0, 32, 352}, BarCase{1, 45, 365},
                                           BarCase{19, 279, 599}, BarCase{20, 292, 612},
                                           BarCase{57, 292, 612}));

struct TimerCase {
    int frame;
    const char *text;
};

class Timer : public PlayDraw, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(Timer, CountsWholeSecondsLeftDownToZero) {
    Probe().Frame() = GetParam().frame;
    EXPECT_EQ(
        DrawAndTake("DrawTextFormatWithFont("),
        Calls{"DrawTextFormatWithFont(500,32,#ffffff,7,\"" + std::string(GetParam().text) + "\")"});
}

// Every case matches (1800 - frame) / 60 with whole-number division: frame 61 gives 1739 / 60 =
// 28, frame 1741 gives 0, and frames past 1800 also show 0.
INSTANTIATE_TEST_SUITE_P(Frames, Timer,
                         ::testing::Values(TimerCase{1, "残り29秒"}, TimerCase{60, "残り29秒"},
                                           TimerCase{61, "残り28秒"}, TimerCase{1740, "残り1秒"},
                                           TimerCase{1741, "残り0秒"}, TimerCase{1801, "残り0秒"},
                                           TimerCase{1802, "残り0秒"}));

TEST_F(PlayDraw, NoHardLabelInNormalMode) {
    // The label is drawn only with HARD mode on, as the first draw test shows.
    gHardMode = false;
    EXPECT_TRUE(DrawAndTake("DrawTextFormat(430,40,").empty());
}

} // namespace
