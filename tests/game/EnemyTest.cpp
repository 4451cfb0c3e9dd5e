#include "scenes/Enemy.h"

#include "tests/support/RecordingPlatform.h"

#include <gtest/gtest.h>

namespace {

class EnemyTest : public ::testing::Test {
protected:
    void SetUp() override { standin::Reset(); }
};

TEST_F(EnemyTest, StartsFacingFrontWithNoAge) {
    const Enemy enemy(-12, 34, EnemyKind::Chase);
    EXPECT_EQ(enemy.x, -12);
    EXPECT_EQ(enemy.y, 34);
    EXPECT_EQ(enemy.speed, 3);
    EXPECT_EQ(enemy.radius, 30);
    EXPECT_EQ(enemy.kind, EnemyKind::Chase);
    EXPECT_EQ(enemy.age, 0);
    EXPECT_EQ(enemy.facing, Facing::Front);
}

// movedX and movedY are the position after one update: three pixels along the expected facing.
struct ChaseCase {
    const char *name;
    int x, y;         // the chaser
    int heroX, heroY; // the hero
    Facing facing;
    int movedX, movedY;
};

class ChaserTurn : public EnemyTest, public ::testing::WithParamInterface<ChaseCase> {};

TEST_P(ChaserTurn, TurnsTowardTheHeroAndStepsThreePixels) {
    const ChaseCase &c = GetParam();
    Enemy enemy(c.x, c.y, EnemyKind::Chase);
    enemy.Update(c.heroX, c.heroY);
    EXPECT_EQ(enemy.facing, c.facing);
    EXPECT_EQ(enemy.x, c.movedX);
    EXPECT_EQ(enemy.y, c.movedY);
    EXPECT_EQ(enemy.age, 1);
    EXPECT_EQ(standin::RandomCallCount(), 0);
}

// Front adds 3 to y and Back takes 3 away; when the distances tie, as in the diagonals, the
// vertical turn wins, and a chaser on the hero faces Front.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChaserTurn,
    ::testing::Values(ChaseCase{"LeftOfHero", 100, 50, 200, 60, Facing::Right, 103, 50},
                      ChaseCase{"RightOfHero", 300, 50, 200, 60, Facing::Left, 297, 50},
                      ChaseCase{"LevelLeft", -50, 7, 0, 7, Facing::Right, -47, 7},
                      ChaseCase{"LevelRight", 50, 7, 0, 7, Facing::Left, 47, 7},
                      ChaseCase{"StraightAbove", 10, -40, 10, 0, Facing::Front, 10, -37},
                      ChaseCase{"StraightBelow", 10, 40, 10, 0, Facing::Back, 10, 37},
                      ChaseCase{"DiagonalBelow", 30, 30, 0, 0, Facing::Back, 30, 27},
                      ChaseCase{"DiagonalAbove", -30, -30, 0, 0, Facing::Front, -30, -27},
                      ChaseCase{"OnTheHero", 5, 5, 5, 5, Facing::Front, 5, 8}),
    [](const auto &tested) { return tested.param.name; });

struct WanderCase {
    int draw;
    Facing facing;
    int movedX, movedY;
};

class WandererTurn : public EnemyTest, public ::testing::WithParamInterface<WanderCase> {};

TEST_P(WandererTurn, TakesTheDrawnCodeAsItsFacing) {
    const WanderCase &c = GetParam();
    standin::QueueRandom({c.draw});
    Enemy enemy(0, 0, EnemyKind::Wander);
    enemy.Update(1000, 1000);
    // One draw on the first update, bounded by 3; draws 0 to 3 give Front, Back, Left, Right.
    EXPECT_EQ(standin::CallsStartingWith("RandomUpTo("), std::vector<std::string>{"RandomUpTo(3)"});
    EXPECT_EQ(enemy.facing, c.facing);
    EXPECT_EQ(enemy.x, c.movedX);
    EXPECT_EQ(enemy.y, c.movedY);
}

INSTANTIATE_TEST_SUITE_P(Draws, WandererTurn,
                         ::testing::Values(WanderCase{0, Facing::Front, 0, 3},
                                           WanderCase{1, Facing::Back, 0, -3},
                                           WanderCase{2, Facing::Left, -3, 0},
                                           WanderCase{3, Facing::Right, 3, 0}));

// A chaser that overtakes the hero keeps going until its 33 moves are up.
TEST_F(EnemyTest, ChaserHoldsItsFacingForThirtyThreeMoves) {
    Enemy enemy(0, 0, EnemyKind::Chase);
    for (int i = 0; i < 33; ++i) {
        enemy.Update(10, 0);
    }
    EXPECT_EQ(enemy.x, 99);
    EXPECT_EQ(enemy.facing, Facing::Right);
    EXPECT_EQ(enemy.age, 33);

    // The 34th update, at age 33, turns again: the hero at x 10 is left of x 99, so it faces Left
    // and steps to 96.
    enemy.Update(10, 0);
    EXPECT_EQ(enemy.facing, Facing::Left);
    EXPECT_EQ(enemy.x, 96);
    EXPECT_EQ(standin::RandomCallCount(), 0);
}

TEST_F(EnemyTest, WandererDrawsOnlyEveryThirtyThreeUpdates) {
    // Draws 1 and 3 are Back and Right; 0 waits for the update at age 66.
    standin::QueueRandom({1, 3, 0});
    Enemy enemy(0, 0, EnemyKind::Wander);
    for (int i = 0; i < 33; ++i) {
        enemy.Update(0, 0);
    }
    EXPECT_EQ(standin::RandomCallCount(), 1);
    EXPECT_EQ(enemy.y, -99);

    // Right for 33 steps takes x to 99, then one Front step moves y from -99 to -96.
    for (int i = 0; i < 34; ++i) {
        enemy.Update(0, 0);
    }
    EXPECT_EQ(standin::RandomCallCount(), 3);
    EXPECT_EQ(enemy.x, 99);
    EXPECT_EQ(enemy.y, -96);
    EXPECT_EQ(enemy.facing, Facing::Front);
    EXPECT_EQ(enemy.age, 67);
}

} // namespace
