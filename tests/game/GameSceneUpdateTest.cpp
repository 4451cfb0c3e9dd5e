/*
 * Tests one CGameScene::Update at a time. Each test sets the scene up through the probe, writes
 * key counts into gKeyCount, queues random draws where spawning needs them, and runs a step. It
 * then compares the hero's position, velocity and facing, the map offset, item slots, the enemy
 * list, scores, sound starts and scene requests. As the tests see it, re-centring runs before
 * pushes, so a push past a bound waits a step. Collection runs before spawning, so a new item is
 * taken a step later, and spawns use the hero where the push left it.
 */
#include "scenes/CGameScene.h"

#include "frame/Assets.h"
#include "frame/Input.h"
#include "frame/Scores.h"
#include "tests/support/GameSceneProbe.h"
#include "tests/support/GameTestSupport.h"
#include "tests/support/RecordingPlatform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Keys = std::vector<std::pair<int, int>>;

constexpr int kHeld = 7; // any count above 0 is a held key

// Builds the exact call that starting a sound effect records. Count matches whole strings, so a
// call with other arguments is not counted.
std::string Effect(int handle) { return "StartSound(" + std::to_string(handle) + ",1,1)"; }

int Count(const std::string &call) {
    const auto calls = standin::Calls();
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

// One play scene and a step function; each test sets up the state it needs
// through the probe, runs one step and compares.
class PlayStep : public ::testing::Test {
protected:
    void SetUp() override {
        gametest::ResetGame();
        mScene = std::make_unique<CGameScene>(&mChanger);
        // Drops the main music start logged by the constructor, so sound counts see only the step.
        standin::ClearCalls();
    }

    void Step(const Keys &keys = {}) {
        // Clears every counter first, so keys from an earlier step do not stay down.
        std::fill(std::begin(gKeyCount), std::end(gKeyCount), 0);
        for (const auto &[key, count] : keys) {
            gKeyCount[key] = count;
        }
        mScene->Update();
    }

    CGameSceneProbe Probe() { return CGameSceneProbe(*mScene); }

    // An enemy that, after its own update in the step (3 pixels down, no new
    // facing at this age), stands at (dx, dy) from the hero.
    Enemy &EnemyNearHero(int dx, int dy, int age = 1) {
        CGameSceneProbe probe = Probe();
        Enemy &enemy = probe.AddEnemy(static_cast<int>(probe.HeroX()) + dx,
                                      static_cast<int>(probe.HeroY()) + dy - 3, EnemyKind::Wander);
        enemy.age = age;
        enemy.facing = Facing::Front;
        return enemy;
    }

    gametest::CRecordingChanger mChanger;
    std::unique_ptr<CGameScene> mScene;
};

// --- Steering -------------------------------------------------------------

struct SteerCase {
    const char *name;
    Keys keys;
    double vx, vy;
    Facing facing;
};

class Steering : public PlayStep, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(Steering, ArrowKeysSetVelocityFacingAndScroll) {
    const SteerCase &c = GetParam();
    // Facing starts as Left, so the None case shows that facing is kept when no arrow is held.
    Probe().HeroFacing() = Facing::Left;
    Step(c.keys);
    CGameSceneProbe probe = Probe();
    EXPECT_EQ(probe.HeroVX(), c.vx);
    EXPECT_EQ(probe.HeroVY(), c.vy);
    EXPECT_EQ(probe.HeroFacing(), c.facing);
    // The hero moves by its velocity in the same step, and the map shifts by the opposite amount
    // so the hero stays at the screen centre.
    EXPECT_EQ(probe.HeroX(), 320.0 + c.vx);
    EXPECT_EQ(probe.HeroY(), 240.0 + c.vy);
    EXPECT_EQ(probe.MapX(), static_cast<int>(-c.vx));
    EXPECT_EQ(probe.MapY(), static_cast<int>(-c.vy));
}

constexpr int L = kKeyLeft;
constexpr int R = kKeyRight;
constexpr int U = kKeyUp;
constexpr int D = kKeyDown;

// Each axis moves 4 pixels, with no scaling on diagonals. Right beats Left and Down beats Up, and
// a vertical key sets the facing over a horizontal one. A count of 1, a key pressed in this very
// step, already moves the hero.
INSTANTIATE_TEST_SUITE_P(
    EveryArrowCombination, Steering,
    ::testing::Values(
        SteerCase{"None", {}, 0, 0, Facing::Left},
        SteerCase{"Left", {{L, kHeld}}, -4, 0, Facing::Left},
        SteerCase{"Right", {{R, 1}}, 4, 0, Facing::Right},
        SteerCase{"LeftRight", {{L, kHeld}, {R, kHeld}}, 4, 0, Facing::Right},
        SteerCase{"Up", {{U, kHeld}}, 0, -4, Facing::Back},
        SteerCase{"LeftUp", {{L, kHeld}, {U, kHeld}}, -4, -4, Facing::Back},
        SteerCase{"RightUp", {{R, kHeld}, {U, kHeld}}, 4, -4, Facing::Back},
        SteerCase{"LeftRightUp", {{L, kHeld}, {R, kHeld}, {U, kHeld}}, 4, -4, Facing::Back},
        SteerCase{"Down", {{D, kHeld}}, 0, 4, Facing::Front},
        SteerCase{"LeftDown", {{L, kHeld}, {D, kHeld}}, -4, 4, Facing::Front},
        SteerCase{"RightDown", {{R, kHeld}, {D, kHeld}}, 4, 4, Facing::Front},
        SteerCase{"LeftRightDown", {{L, kHeld}, {R, kHeld}, {D, kHeld}}, 4, 4, Facing::Front},
        SteerCase{"UpDown", {{U, kHeld}, {D, kHeld}}, 0, 4, Facing::Front},
        SteerCase{"LeftUpDown", {{L, kHeld}, {U, kHeld}, {D, kHeld}}, -4, 4, Facing::Front},
        SteerCase{"RightUpDown", {{R, kHeld}, {U, kHeld}, {D, kHeld}}, 4, 4, Facing::Front},
        SteerCase{
            "AllFour", {{L, kHeld}, {R, kHeld}, {U, kHeld}, {D, kHeld}}, 4, 4, Facing::Front}),
    [](const auto &tested) { return std::string(tested.param.name); });

// --- Re-centring ------------------------------------------------------------

struct RecentreCase {
    const char *name;
    double startX, startY;
    Keys keys;
    double landX, landY; // where the step's move takes the hero
    double heroX, heroY; // where it is after the step
    int mapX, mapY;
};

class Recentring : public PlayStep, public ::testing::WithParamInterface<RecentreCase> {};

// The hero, the items and the enemies keep their places on the screen
// whether or not the world is shifted under them.
TEST_P(Recentring, ShiftsTheWorldOnlyPastABound) {
    const RecentreCase &c = GetParam();
    CGameSceneProbe probe = Probe();
    probe.PlaceHero(c.startX, c.startY);
    probe.PutItem(0, c.startX + 30, c.startY + 100, ItemKind::Shield);
    // A free slot with odd coordinates shows that re-centring leaves unused slots untouched.
    probe.ItemAt(5) = Item{1234.0, -55.0, 32.0, ItemKind::Orb, false};
    const int enemyX = static_cast<int>(c.startX) + 10;
    const int enemyY = static_cast<int>(c.startY) - 150;
    probe.AddEnemy(enemyX, enemyY, EnemyKind::Chase); // walks down toward the hero

    Step(c.keys);

    EXPECT_EQ(probe.HeroX(), c.heroX);
    EXPECT_EQ(probe.HeroY(), c.heroY);
    EXPECT_EQ(probe.MapX(), c.mapX);
    EXPECT_EQ(probe.MapY(), c.mapY);

    const Item &item = probe.ItemAt(0);
    ASSERT_TRUE(item.active);
    // The item keeps its screen place. Before the step it is 30 right of the centred hero, and the
    // hero's move shifts it by the opposite amount, with or without a re-centre.
    EXPECT_EQ(item.x + probe.MapX(), 320.0 + c.startX + 30 - c.landX);
    EXPECT_EQ(item.y + probe.MapY(), 240.0 + c.startY + 100 - c.landY);

    const Enemy &enemy = *probe.Enemies().at(0);
    EXPECT_EQ(enemy.x + probe.MapX(), static_cast<int>(320.0 + enemyX - c.landX));
    // The 3 adds the chasing enemy's own step down toward the hero; the integer casts follow the
    // enemy's whole-number position.
    EXPECT_EQ(enemy.y + probe.MapY(), static_cast<int>(240.0 + enemyY + 3 - c.landY));

    const Item &freeSlot = probe.ItemAt(5);
    EXPECT_EQ(freeSlot.x, 1234.0);
    EXPECT_EQ(freeSlot.y, -55.0);
}

// The world spans -640 to 1280 across and -480 to 960 down. Landing on a bound keeps the hero
// there with the map at 320 - x. Landing past it moves the hero back to 0 and the map to (320,
// 240): in PastLeft the hero lands at -644, and the item and the enemy shift 644 to the right.
INSTANTIATE_TEST_SUITE_P(
    Bounds, Recentring,
    ::testing::Values(
        RecentreCase{"OnLeft", -636, 0, {{L, kHeld}}, -640, 0, -640, 0, 960, 240},
        RecentreCase{"PastLeft", -640, 0, {{L, kHeld}}, -644, 0, 0, 0, 320, 240},
        RecentreCase{"OnRight", 1276, 0, {{R, kHeld}}, 1280, 0, 1280, 0, -960, 240},
        RecentreCase{"PastRight", 1280, 0, {{R, kHeld}}, 1284, 0, 0, 0, 320, 240},
        RecentreCase{"OnTop", 0, -476, {{U, kHeld}}, 0, -480, 0, -480, 320, 720},
        RecentreCase{"PastTop", 0, -480, {{U, kHeld}}, 0, -484, 0, 0, 320, 240},
        RecentreCase{"OnBottom", 0, 956, {{D, kHeld}}, 0, 960, 0, 960, 320, -720},
        RecentreCase{"PastBottom", 0, 960, {{D, kHeld}}, 0, 964, 0, 0, 320, 240},
        RecentreCase{
            "PastLeftAndBottom", -640, 960, {{L, kHeld}, {D, kHeld}}, -644, 964, 0, 0, 320, 240}),
    [](const auto &tested) { return std::string(tested.param.name); });

// --- Items --------------------------------------------------------------------

struct ItemCase {
    const char *name;
    double dx, dy; // from the hero
    ItemKind kind;
    bool stays;
    int attack, defense, recovery;
};

class ItemReach : public PlayStep, public ::testing::WithParamInterface<ItemCase> {};

TEST_P(ItemReach, CollectsWithinSixtyFourAndRetiresFarOnes) {
    const ItemCase &c = GetParam();
    CGameSceneProbe probe = Probe();
    probe.PlaceHero(100, -50);
    probe.PutItem(3, 100 + c.dx, -50 + c.dy, c.kind);

    Step();

    EXPECT_EQ(probe.ItemAt(3).active, c.stays);
    EXPECT_EQ(gAttack, c.attack);
    EXPECT_EQ(gDefense, c.defense);
    EXPECT_EQ(gRecovery, c.recovery);
    // Only collecting gives points, so a zero total means neither a sound nor a score change.
    const bool collected = c.attack + c.defense + c.recovery > 0;
    EXPECT_EQ(Count(Effect(gSeGetItem)), collected ? 1 : 0);
}

// An item is taken at a distance of at most 64, the hero's and the item's radii of 32 added. So
// 45,45, about 63.6 away, is taken, and 46,45, about 64.4 away, stays. An item more than 640
// across or 480 up or down from the hero is retired without points. An orb adds one to each score.
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemReach,
    ::testing::Values(ItemCase{"SwordAtReachOnX", 64, 0, ItemKind::Sword, false, 1, 0, 0},
                      ItemCase{"ShieldAtReachOnY", 0, -64, ItemKind::Shield, false, 0, 1, 0},
                      ItemCase{"PortionAtReachLeft", -64, 0, ItemKind::Portion, false, 0, 0, 1},
                      ItemCase{"OrbAtReachBelow", 0, 64, ItemKind::Orb, false, 1, 1, 1},
                      ItemCase{"JustOutOfReach", 65, 0, ItemKind::Sword, true, 0, 0, 0},
                      ItemCase{"DiagonalInReach", 45, 45, ItemKind::Sword, false, 1, 0, 0},
                      ItemCase{"DiagonalOutOfReach", 46, 45, ItemKind::Sword, true, 0, 0, 0},
                      ItemCase{"FarEdgeRight", 640, 0, ItemKind::Sword, true, 0, 0, 0},
                      ItemCase{"PastFarEdgeRight", 641, 0, ItemKind::Sword, false, 0, 0, 0},
                      ItemCase{"PastFarEdgeLeft", -641, 0, ItemKind::Sword, false, 0, 0, 0},
                      ItemCase{"FarEdgeBelow", 0, 480, ItemKind::Sword, true, 0, 0, 0},
                      ItemCase{"PastFarEdgeBelow", 0, 481, ItemKind::Sword, false, 0, 0, 0},
                      ItemCase{"PastFarEdgeAbove", 0, -481, ItemKind::Sword, false, 0, 0, 0}),
    [](const auto &tested) { return std::string(tested.param.name); });

TEST_F(PlayStep, CollectsSeveralItemsInOneStepEachWithItsSound) {
    CGameSceneProbe probe = Probe();
    // Slot 0 lies on the hero, and slots 7 and 8 about 32 and 45 pixels away, so three items are
    // taken in one step: sword, orb and shield give attack 2, defense 2 and recovery 1.
    probe.PutItem(0, 320, 240, ItemKind::Sword);
    probe.PutItem(7, 350, 250, ItemKind::Orb);
    probe.PutItem(8, 300, 200, ItemKind::Shield);
    probe.PutItem(29, 500, 240, ItemKind::Portion); // out of reach

    Step();

    EXPECT_EQ(Count(Effect(gSeGetItem)), 3);
    EXPECT_EQ(gAttack, 2);
    EXPECT_EQ(gDefense, 2);
    EXPECT_EQ(gRecovery, 1);
    EXPECT_EQ(probe.ActiveItems(), 1);
    EXPECT_TRUE(probe.ItemAt(29).active);
}

// --- Enemies --------------------------------------------------------------------

struct EnemyCase {
    const char *name;
    int dx, dy; // from the hero, after the enemy's own move
    int age;    // before the step
    bool stays;
    int damage; // damage sounds
};

class EnemyRemoval : public PlayStep, public ::testing::WithParamInterface<EnemyCase> {};

TEST_P(EnemyRemoval, RemovesDistantAndOldEnemies) {
    const EnemyCase &c = GetParam();
    Probe().PlaceHero(100, -50);
    EnemyNearHero(c.dx, c.dy, c.age);

    Step();

    EXPECT_EQ(Probe().Enemies().size(), c.stays ? 1u : 0u);
    EXPECT_EQ(Count(Effect(gSeDamage)), c.damage);
    // Neither removal nor touching draws at random: at age 1 an enemy keeps its facing.
    EXPECT_EQ(standin::RandomCallCount(), 0);
}

// Enemies share the items' far limits of 640 and 480. An enemy aged 599 before the step makes its
// 600th update, stays, and hurts the hero 10 pixels away. At age 600 it is removed before it can
// touch the hero.
INSTANTIATE_TEST_SUITE_P(
    Cases, EnemyRemoval,
    ::testing::Values(EnemyCase{"FarEdgeRight", 640, 0, 1, true, 0},
                      EnemyCase{"PastFarEdgeRight", 641, 0, 1, false, 0},
                      EnemyCase{"PastFarEdgeLeft", -641, 0, 1, false, 0},
                      EnemyCase{"FarEdgeBelow", 0, 480, 1, true, 0},
                      EnemyCase{"PastFarEdgeBelow", 0, 481, 1, false, 0},
                      EnemyCase{"PastFarEdgeAbove", 0, -481, 1, false, 0},
                      EnemyCase{"SixHundredthUpdateTouching", 0, 10, 599, true, 1},
                      EnemyCase{"SixHundredFirstUpdateTouching", 0, 10, 600, false, 0}),
    [](const auto &tested) { return std::string(tested.param.name); });

TEST_F(PlayStep, RemovalKeepsTheOthersInOrder) {
    Enemy &first = EnemyNearHero(200, 0);
    EnemyNearHero(700, 0);
    Enemy &last = EnemyNearHero(-200, 0);

    Step();

    const auto &enemies = Probe().Enemies();
    ASSERT_EQ(enemies.size(), 2u);
    // The pointers show that the same enemy objects stay in the list, not copies.
    EXPECT_EQ(enemies[0].get(), &first);
    EXPECT_EQ(enemies[1].get(), &last);
}

struct PushCase {
    const char *name;
    int dx, dy; // enemy from the hero, after the enemy's own move
    double heroX, heroY;
    int pushes;
};

class KnockBack : public PlayStep, public ::testing::WithParamInterface<PushCase> {};

TEST_P(KnockBack, PushesTwentyPixelsAlongOneAxis) {
    const PushCase &c = GetParam();
    CGameSceneProbe probe = Probe();
    probe.PlaceHero(100, 50);
    EnemyNearHero(c.dx, c.dy);

    Step();

    EXPECT_EQ(probe.HeroX(), c.heroX);
    EXPECT_EQ(probe.HeroY(), c.heroY);
    // The map moves with the push, so the hero stays at the screen centre.
    EXPECT_EQ(probe.MapX() + probe.HeroX(), 320.0);
    EXPECT_EQ(probe.MapY() + probe.HeroY(), 240.0);
    EXPECT_EQ(Count(Effect(gSeDamage)), c.pushes);
}

INSTANTIATE_TEST_SUITE_P(Cases, KnockBack,
                         ::testing::Values(PushCase{"EnemyLeft", -40, 0, 120, 50, 1},
                                           PushCase{"EnemyRight", 40, 0, 80, 50, 1},
                                           PushCase{"EnemyAbove", 0, -40, 100, 70, 1},
                                           PushCase{"EnemyBelow", 0, 40, 100, 30, 1},
                                           PushCase{"TieBelowRightGoesUp", 30, 30, 100, 30, 1},
                                           PushCase{"TieAboveLeftGoesDown", -30, -30, 100, 70, 1},
                                           PushCase{"OnTheHeroGoesUp", 0, 0, 100, 30, 1},
                                           PushCase{"ExactlyAtReach", 62, 0, 80, 50, 1},
                                           PushCase{"JustOutOfReach", 63, 0, 100, 50, 0},
                                           PushCase{"DiagonalInReach", 43, 44, 100, 30, 1},
                                           PushCase{"DiagonalOutOfReach", 44, 44, 100, 50, 0}),
                         [](const auto &tested) { return std::string(tested.param.name); });

// The newest enemy is tested first; the older one then meets the hero where
// the first push left it.
TEST_F(PlayStep, TwoPushesComeNewestFirst) {
    CGameSceneProbe probe = Probe();
    probe.PlaceHero(0, 0);
    EnemyNearHero(75, 0);  // out of reach until the hero is pushed toward it
    EnemyNearHero(-40, 0); // pushes the hero right

    Step();

    EXPECT_EQ(Count(Effect(gSeDamage)), 2);
    // The newer enemy pushes the hero from 0 to 20. That leaves the older one 55 away and in
    // reach, so it pushes the hero back to 0 and the map returns to 320.
    EXPECT_EQ(probe.HeroX(), 0.0);
    EXPECT_EQ(probe.MapX(), 320);
}

TEST_F(PlayStep, PushPastABoundRecentresInTheNextStep) {
    CGameSceneProbe probe = Probe();
    probe.PlaceHero(1270, 0);
    EnemyNearHero(-40, 0);

    Step();
    // The push carries the hero past 1280, but this step's re-centring has already run, so the
    // hero and the map stay shifted.
    EXPECT_EQ(probe.HeroX(), 1290.0);
    EXPECT_EQ(probe.MapX(), -970);

    // With no enemy left, the next step's only change is the re-centre.
    probe.Enemies().clear();
    Step();
    EXPECT_EQ(probe.HeroX(), 0.0);
    EXPECT_EQ(probe.MapX(), 320);
}

// Wanderers draw in the order the step visits them: newest first.
TEST_F(PlayStep, EnemyDrawsFollowTheVisitOrder) {
    CGameSceneProbe probe = Probe();
    Enemy &older = probe.AddEnemy(320, 400, EnemyKind::Wander);
    Enemy &newer = probe.AddEnemy(320, 100, EnemyKind::Wander);
    // The first draw goes to the newer enemy: 1 gives it Back, and 2 gives the older one Left.
    standin::QueueRandom({1, 2});

    Step();

    ASSERT_EQ(probe.Enemies().size(), 2u);
    EXPECT_EQ(newer.facing, Facing::Back);
    EXPECT_EQ(older.facing, Facing::Left);
}

// --- Ending, alert --------------------------------------------------------------

struct EndCase {
    const char *name;
    int escape; // the Escape counter
    int frame;  // at the start of the step
    std::vector<SceneId> requests;
    int timeUpSounds;
};

class Ending : public PlayStep, public ::testing::WithParamInterface<EndCase> {};

// A request never cuts the step short: the hero still walks and the frame
// still counts.
TEST_P(Ending, EscapeAsksForTheTitleAndTimeUpForTheResult) {
    const EndCase &c = GetParam();
    Probe().Frame() = c.frame;

    Step({{kKeyEscape, c.escape}, {kKeyLeft, kHeld}});

    EXPECT_EQ(mChanger.mRequests, c.requests);
    EXPECT_EQ(Count(Effect(gSeTimeUp)), c.timeUpSounds);
    // Left held still moves the hero from 320 to 316 in a step that makes a request.
    EXPECT_EQ(Probe().HeroX(), 316.0);
    EXPECT_EQ(Probe().Frame(), c.frame + 1);
}

// An Escape count of 1 means pressed in this step and asks for the menu; 2 means held and asks for
// nothing. A step that starts at frame 1801 asks for the result and plays the time-up sound once.
// When both happen, the menu request comes first.
INSTANTIATE_TEST_SUITE_P(
    Cases, Ending,
    ::testing::Values(
        EndCase{"EscapePressed", 1, 0, {SceneId::Menu}, 0}, EndCase{"EscapeHeld", 2, 0, {}, 0},
        EndCase{"LastFrame", 0, 1800, {}, 0}, EndCase{"TimeUp", 0, 1801, {SceneId::Result}, 1},
        EndCase{"EscapeAtTimeUpResultComesLast", 1, 1801, {SceneId::Menu, SceneId::Result}, 1}),
    [](const auto &tested) { return std::string(tested.param.name); });

TEST_F(PlayStep, AlertSoundsOnlyInTheStepThatBeginsAtFrame1200) {
    for (const auto &[frame, alerts] : {std::pair{1199, 0}, {1200, 1}, {1201, 0}}) {
        // Clears the log between rounds, so each count covers one step.
        standin::ClearCalls();
        Probe().Frame() = frame;
        Step();
        EXPECT_EQ(Count(Effect(gSeAlert)), alerts) << "frame " << frame;
    }
}

// --- Spawning ---------------------------------------------------------------------

TEST_F(PlayStep, SpawnsAroundTheHeroWithDrawsInOrder) {
    CGameSceneProbe probe = Probe();
    probe.PlaceHero(100, -50);
    // A step starting at frame 29 ends at 30, a multiple of both spawn periods, so one enemy and
    // one item appear.
    probe.Frame() = 29;
    // The enemy's kind is drawn first. Its 640 draw of 640 gives y = -50 + 640 - 320 = 270, and
    // its 960 draw of 0 gives x = 100 + 0 - 480 = -380. The item takes a 960 draw, then a 640
    // draw, landing at 100 + 480 and -50 - 320. The last draw, 6, makes it an orb.
    standin::QueueRandom({2, 640, 0, 960, 0, 6});

    Step();

    EXPECT_EQ(standin::CallsStartingWith("RandomUpTo("),
              (std::vector<std::string>{"RandomUpTo(2)", "RandomUpTo(640)", "RandomUpTo(960)",
                                        "RandomUpTo(960)", "RandomUpTo(640)", "RandomUpTo(6)"}));
    ASSERT_EQ(probe.Enemies().size(), 1u);
    const Enemy &enemy = *probe.Enemies()[0];
    EXPECT_EQ(enemy.x, -380);
    EXPECT_EQ(enemy.y, 270);
    EXPECT_EQ(enemy.kind, EnemyKind::Chase);
    // The new enemy has had no update yet, since it spawns after the enemies move.
    EXPECT_EQ(enemy.age, 0);
    const Item &item = probe.ItemAt(0);
    EXPECT_TRUE(item.active);
    EXPECT_EQ(item.x, 580.0);
    EXPECT_EQ(item.y, -370.0);
    EXPECT_EQ(item.radius, 32.0);
    EXPECT_EQ(item.kind, ItemKind::Orb);
}

TEST_F(PlayStep, SpawnKindsFollowTheDraws) {
    // Kind draws map 0 and 1 to Wander and 2 to Chase. Item draws pair up as 0-1 sword, 2-3 shield
    // and 4-5 portion, with 6 alone for the orb.
    const EnemyKind enemyKinds[] = {EnemyKind::Wander, EnemyKind::Wander, EnemyKind::Chase};
    const ItemKind itemKinds[] = {ItemKind::Sword,  ItemKind::Sword,   ItemKind::Shield,
                                  ItemKind::Shield, ItemKind::Portion, ItemKind::Portion,
                                  ItemKind::Orb};
    CGameSceneProbe probe = Probe();
    for (int draw = 0; draw <= 6; ++draw) {
        probe.Enemies().clear();
        probe.ItemAt(0).active = false;
        probe.Frame() = 59;
        // Position draws of 320 and 480 put both spawns exactly on the hero.
        standin::QueueRandom({draw % 3, 320, 480, 480, 320, draw});
        Step();
        ASSERT_EQ(probe.Enemies().size(), 1u);
        EXPECT_EQ(probe.Enemies()[0]->kind, enemyKinds[draw % 3]) << "draw " << draw;
        EXPECT_EQ(probe.ItemAt(0).kind, itemKinds[draw]) << "draw " << draw;
    }
}

TEST_F(PlayStep, NothingSpawnsBetweenPeriods) {
    // Starting at 30, the step ends at 31, off both periods, so no draws are made.
    Probe().Frame() = 30;
    Step();
    EXPECT_EQ(standin::RandomCallCount(), 0);
    EXPECT_TRUE(Probe().Enemies().empty());
    EXPECT_EQ(Probe().ActiveItems(), 0);
}

TEST_F(PlayStep, NewItemTakesTheLowestFreeSlot) {
    CGameSceneProbe probe = Probe();
    // Slots 0 and 2 hold items 260 below the hero, out of reach but inside the far limit, so they
    // stay taken.
    probe.PutItem(0, 320, 500, ItemKind::Sword);
    probe.PutItem(2, 320, 500, ItemKind::Sword);
    probe.Frame() = 29;
    // Zero offsets put the enemy 480 left of the hero and 320 above it, too far to touch; the kind
    // draw of 2 makes the item a shield.
    standin::QueueRandom({0, 0, 0, 0, 0, 2});

    Step();

    EXPECT_TRUE(probe.ItemAt(1).active);
    EXPECT_EQ(probe.ItemAt(1).kind, ItemKind::Shield);
    EXPECT_FALSE(probe.ItemAt(3).active);
}

// A full table still spends its three draws, so later draws stay in step.
TEST_F(PlayStep, FullItemTableStillDraws) {
    CGameSceneProbe probe = Probe();
    for (int slot = 0; slot < CGameScene::kItemSlots; ++slot) {
        // Distinct x values show that no slot is overwritten.
        probe.PutItem(slot, 320 + slot, 500, ItemKind::Shield);
    }
    probe.Frame() = 29;
    standin::QueueRandom({0, 0, 0, 480, 320, 6});

    Step();

    // All six draws are spent: the enemy's three and the item's three.
    EXPECT_EQ(standin::RandomCallCount(), 6);
    for (int slot = 0; slot < CGameScene::kItemSlots; ++slot) {
        EXPECT_EQ(probe.ItemAt(slot).kind, ItemKind::Shield) << "slot " << slot;
        EXPECT_EQ(probe.ItemAt(slot).x, 320.0 + slot) << "slot " << slot;
    }
}

TEST_F(PlayStep, ItemSpawnedOnTheHeroIsCollectedInTheNextStep) {
    CGameSceneProbe probe = Probe();
    probe.Frame() = 29;
    // The item lands on the hero, but collection has already run in this step, so the point comes
    // one step later.
    standin::QueueRandom({0, 0, 0, 480, 320, 0});

    Step();
    EXPECT_TRUE(probe.ItemAt(0).active);
    EXPECT_EQ(gAttack, 0);

    Step();
    EXPECT_FALSE(probe.ItemAt(0).active);
    EXPECT_EQ(gAttack, 1);
}

TEST_F(PlayStep, SpawnsUseTheHeroAfterItsPush) {
    CGameSceneProbe probe = Probe();
    probe.PlaceHero(0, 0);
    probe.Frame() = 29;
    EnemyNearHero(-40, 0); // pushes the hero to x 20
    // Draws of 320 and 480 place both spawns on the pushed hero at x 20; the new enemy is appended
    // behind the one that pushed.
    standin::QueueRandom({0, 320, 480, 480, 320, 0});

    Step();

    ASSERT_EQ(probe.Enemies().size(), 2u);
    EXPECT_EQ(probe.Enemies()[1]->x, 20);
    EXPECT_EQ(probe.ItemAt(0).x, 20.0);
}

} // namespace
