// Twenty whole games in a row through the scene manager, played by someone
// who holds arrow keys at random, watching for anything that piles up: the
// enemy list, the item slots and the heap.
#include "frame/CSceneMgr.h"
#include "frame/Input.h"
#include "scenes/CGameScene.h"
#include "scenes/CMenuScene.h"
#include "scenes/CResultScene.h"
#include "tests/support/GameSceneProbe.h"
#include "tests/support/GameTestSupport.h"
#include "tests/support/RecordingPlatform.h"
#include "tests/support/SceneMgrProbe.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <pthread.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAV_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TAV_UNDER_ASAN 1
#endif

#include <algorithm>
#include <cstddef>
#include <iostream>
#include <random>
#include <vector>

#if defined(TAV_UNDER_ASAN)
// From the sanitizer runtime; GCC ships no header that declares it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

constexpr int kGames = 20;
// An enemy lives at most 601 steps and one spawns every 30 steps, so no more
// than 21 can be alive at once, however the hero moves.
constexpr std::size_t kMaxEnemies = 21;
// The play asks for the result in its 1802nd step; this leaves room for a
// play that runs a little long without letting a stuck one run forever.
constexpr int kLongestPlay = 1900;

// Bytes the program holds on the heap right now. AddressSanitizer keeps its
// own heap, which glibc's statistics do not see.
std::size_t LiveHeapBytes() {
#if defined(TAV_UNDER_ASAN)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

struct Extremes {
    std::size_t enemies = 0;
    int items = 0;
};

class SoakTest : public ::testing::Test {
protected:
    void SetUp() override {
        gametest::ResetGame();
        standin::SetRecording(false);
    }
    void TearDown() override { standin::SetRecording(true); }

    // Holds a fresh random set of arrows every few frames, so the hero both
    // wanders far (and the world re-centres) and stands still at times.
    void RandomArrows() {
        if (mHoldFor-- > 0) {
            return;
        }
        mHoldFor = std::uniform_int_distribution<int>(1, 40)(mKeys);
        for (int key : {kKeyLeft, kKeyRight, kKeyUp, kKeyDown}) {
            standin::SetKeyDown(key, std::bernoulli_distribution(0.4)(mKeys));
        }
    }

    // Plays from the title's Enter to the result screen, checking the play
    // scene after every step.
    void Play(CSceneMgr &scenes, Extremes &seen) {
        standin::ReleaseAllKeys();
        mHoldFor = 0;
        int steps = 0;
        for (; steps < kLongestPlay; ++steps) {
            RandomArrows();
            ASSERT_TRUE(UpdateKeyCounters());
            scenes.Update();
            scenes.Draw();
            auto *play = dynamic_cast<CGameScene *>(&CSceneMgrProbe::Current(scenes));
            if (play == nullptr) {
                break;
            }
            CheckPlay(*play, seen);
        }
        ASSERT_LT(steps, kLongestPlay) << "the play never ended";
        ASSERT_NE(dynamic_cast<CResultScene *>(&CSceneMgrProbe::Current(scenes)), nullptr);
    }

    struct GameRun {
        SoakTest *test;
        CSceneMgr *scenes;
        int game;
        Extremes *seen;
    };
    static void *RunGame(void *argument) {
        auto *run = static_cast<GameRun *>(argument);
        run->test->PlayGame(*run->scenes, run->game, *run->seen);
        return nullptr;
    }

    // Title, Enter, the play, the result, Enter, and the title again.
    void PlayGame(CSceneMgr &scenes, int game, Extremes &seen) {
        SCOPED_TRACE(testing::Message() << "game " << game + 1);
        standin::SeedRandom(static_cast<unsigned int>(7919 * (game + 1)));
        gametest::RunFrame(scenes, {}); // Enter must be a fresh press on the title
        gametest::RunFrame(scenes, {kKeyEnter});
        Play(scenes, seen);
        if (HasFatalFailure()) {
            return;
        }
        gametest::RunFrame(scenes, {});
        gametest::RunFrame(scenes, {kKeyEnter});
        gametest::RunFrame(scenes, {}); // the title takes over here
        ASSERT_NE(dynamic_cast<CMenuScene *>(&CSceneMgrProbe::Current(scenes)), nullptr);
    }

    static void CheckPlay(CGameScene &scene, Extremes &seen) {
        CGameSceneProbe probe(scene);
        const std::size_t enemies = probe.Enemies().size();
        const int items = probe.ActiveItems();
        seen.enemies = std::max(seen.enemies, enemies);
        seen.items = std::max(seen.items, items);
        ASSERT_LE(enemies, kMaxEnemies) << "at step " << probe.Frame();
        ASSERT_LE(items, CGameScene::kItemSlots);
        ASSERT_EQ(probe.MapX() + probe.HeroX(), 320.0) << "at step " << probe.Frame();
        ASSERT_EQ(probe.MapY() + probe.HeroY(), 240.0) << "at step " << probe.Frame();
    }

    std::mt19937 mKeys{20260611};
    int mHoldFor = 0;
};

TEST_F(SoakTest, TwentyGamesKeepEnemiesBoundedAndTheHeapLevel) {
    CSceneMgr scenes;
    Extremes seen;
    std::vector<std::size_t> heapAtTitle;
    heapAtTitle.reserve(kGames); // growing it here would show up as the game's

    for (int game = 0; game < kGames && !HasFatalFailure(); ++game) {
        // glibc keeps a small cache of freed blocks per thread and counts it
        // as in use, which would hide a small leak. Each game runs on a thread
        // of its own, whose cache goes back to the heap when it ends; a bare
        // pthread, since std::thread would allocate from this thread's cache.
        GameRun run{this, &scenes, game, &seen};
        pthread_t player;
        ASSERT_EQ(pthread_create(&player, nullptr, &SoakTest::RunGame, &run), 0);
        pthread_join(player, nullptr);
        heapAtTitle.push_back(LiveHeapBytes());
    }
    if (HasFatalFailure()) {
        return;
    }

    std::cout << "largest enemy list: " << seen.enemies << ", most active items: " << seen.items
              << "\n";
    RecordProperty("LargestEnemyList", static_cast<int>(seen.enemies));
    EXPECT_GT(seen.enemies, 0u) << "no enemy ever spawned";
    // The first game may leave lasting buffers behind (the stand-in's tables);
    // every later game must end where the second one did.
    for (int game = 2; game < kGames; ++game) {
        EXPECT_LE(heapAtTitle[static_cast<std::size_t>(game)], heapAtTitle[1])
            << "the heap grew by game " << game + 1;
    }
}

} // namespace
