/*
 * Tests how the per-sample key, mouse and pad states read from the recording platform become
 * global hold counters: a count rises by one for each consecutive sample in which the input is
 * down and drops to 0 on release. Each test sets platform state with the standin helpers, calls
 * UpdateKeyCounters, UpdateMouseCounters or UpdatePadCounters, and checks gKeyCount, gMouseCount,
 * gPadButtonCount, gPadNum and gPadState. A queued result makes a named platform call fail, so the
 * failure paths can be checked.
 */
#include "frame/Input.h"
#include "tests/support/GameTestSupport.h"
#include "tests/support/RecordingPlatform.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

class InputCountersTest : public ::testing::Test {
protected:
    // The counters are globals that persist across tests, so every test starts from a reset game
    // and platform.
    void SetUp() override { gametest::ResetGame(); }
};

TEST_F(InputCountersTest, KeyCountsPressHoldAndRelease) {
    // Enter down for three samples, up, down again; Escape goes down with it
    // in the first sample.
    const std::vector<bool> enterDown = {true, true, true, false, true};
    // Trace: three down samples give 1, 2, 3; the up sample gives 0; the next down sample restarts
    // at 1 rather than resuming at 4.
    const std::vector<int> expected = {1, 2, 3, 0, 1};
    for (std::size_t i = 0; i < enterDown.size(); ++i) {
        standin::SetKeyDown(kKeyEnter, enterDown[i]);
        standin::SetKeyDown(kKeyEscape, i == 0);
        // ASSERT stops the loop at the first failed read, so later samples are not checked against
        // a stale state.
        ASSERT_TRUE(UpdateKeyCounters());
        EXPECT_EQ(gKeyCount[kKeyEnter], expected[i]) << "sample " << i;
    }
    // Escape was down only in sample 0, so four up samples leave it at 0.
    EXPECT_EQ(gKeyCount[kKeyEscape], 0);
}

TEST_F(InputCountersTest, TwoKeysFirstSeenTogetherBothReadOne) {
    standin::SetKeyDown(kKeyLeft, true);
    standin::SetKeyDown(kKeyDelete, true);
    UpdateKeyCounters();
    EXPECT_EQ(gKeyCount[kKeyLeft], 1);
    EXPECT_EQ(gKeyCount[kKeyDelete], 1);
}

TEST_F(InputCountersTest, AFailedKeyReadReportsFailure) {
    // Only the next ReadAllKeys call returns -1; the second update succeeds, showing a queued
    // result is used once.
    standin::QueueResults("ReadAllKeys", {-1});
    EXPECT_FALSE(UpdateKeyCounters());
    EXPECT_TRUE(UpdateKeyCounters());
}

TEST_F(InputCountersTest, AKeyHeldForOverAYearDoesNotWrapToAFreshPress) {
    // A count already at INT_MAX with the key still down must stay there, neither overflowing to a
    // negative value nor restarting at 1.
    gKeyCount[kKeyUp] = INT_MAX;
    standin::SetKeyDown(kKeyUp, true);
    UpdateKeyCounters();
    EXPECT_EQ(gKeyCount[kKeyUp], INT_MAX);
}

TEST_F(InputCountersTest, MouseButtonsCountByBitAndIgnoreHigherBits) {
    // The mask sets bits 0, 2 and 8; only the eight tracked buttons count, so bit 8 has no effect.
    standin::SetMouse(0b1'0000'0101, 12, 34); // left, middle, and bit 8
    EXPECT_TRUE(UpdateMouseCounters());
    standin::SetMouse(0b100, 13, 35);
    EXPECT_TRUE(UpdateMouseCounters());
    // After the second mask (bit 2 only), button 2 reads 2, button 0 is released back to 0, and
    // the position comes from the latest sample.
    const int expected[8] = {0, 0, 2, 0, 0, 0, 0, 0};
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(gMouseCount[k], expected[k]) << "button " << k;
    }
    EXPECT_EQ(gMouseX, 13);
    EXPECT_EQ(gMouseY, 35);
}

TEST_F(InputCountersTest, MouseFailuresStillStoreTheSample) {
    // As a two's complement int, -1 sets every bit, so all eight buttons count even though the
    // update reports failure.
    standin::SetMouse(-1, 7, 8);
    EXPECT_FALSE(UpdateMouseCounters());
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(gMouseCount[k], 1) << "a mask of -1 counts every button";
    }
    EXPECT_EQ(gMouseX, 7);

    standin::SetMouse(1, 9, 10);
    // Only the position read fails: button 0 still advances to 2 after the previous all-bits
    // sample, and X still takes the new value.
    standin::QueueResults("ReadMousePosition", {-1});
    EXPECT_FALSE(UpdateMouseCounters());
    EXPECT_EQ(gMouseCount[0], 2);
    EXPECT_EQ(gMouseX, 9);
}

// Builds a zeroed pad in which only the listed button bytes are set.
PadState PadWithButtons(std::initializer_list<std::pair<int, unsigned char>> buttons) {
    PadState pad{};
    for (const auto &[button, value] : buttons) {
        pad.buttons[button] = value;
    }
    return pad;
}

TEST_F(InputCountersTest, NoPadsReadsNothingAndSucceeds) {
    EXPECT_TRUE(UpdatePadCounters());
    EXPECT_EQ(gPadNum, 0);
    EXPECT_TRUE(standin::CallsStartingWith("ReadPadState").empty());
}

TEST_F(InputCountersTest, OnlyButtonBytesOfExactly0x80CountAsDown) {
    // Only a byte equal to 0x80 counts as down: 0xFF has the same top bit set but still reads 0,
    // so the test is equality, not a bit mask.
    standin::SetPads(1, {PadWithButtons({{0, 0x80}, {1, 0x7F}, {2, 0xFF}, {3, 1}})});
    EXPECT_TRUE(UpdatePadCounters());
    EXPECT_EQ(gPadButtonCount[0][0], 1);
    EXPECT_EQ(gPadButtonCount[0][1], 0);
    EXPECT_EQ(gPadButtonCount[0][2], 0);
    EXPECT_EQ(gPadButtonCount[0][3], 0);
}

TEST_F(InputCountersTest, AtMostFourPadsAreRead) {
    const PadState pad = PadWithButtons({{5, 0x80}});
    // gPadNum keeps the reported count of 6, but only pads 0 to 3 are read, so index 3 is the last
    // one counted.
    standin::SetPads(6, {pad, pad, pad, pad, pad, pad});
    EXPECT_TRUE(UpdatePadCounters());
    EXPECT_EQ(gPadNum, 6);
    EXPECT_EQ(standin::CallsStartingWith("ReadPadState").size(), 4u);
    EXPECT_EQ(gPadButtonCount[3][5], 1);
}

TEST_F(InputCountersTest, AFailedPadReadDropsItsButtonsAndSkipsTheRest) {
    const PadState pad = PadWithButtons({{0, 0x80}});
    standin::SetPads(3, {pad, pad, pad});
    UpdatePadCounters();
    ASSERT_EQ(gPadButtonCount[1][0], 1);

    standin::ClearCalls();
    // The later checks show that the second pad's read fails here. Pad 0 advances to 2, pad 1
    // loses its count, and pad 2 is never read, so it keeps its earlier count of 1.
    standin::SetPads(3, {pad, pad, pad}, 2);
    EXPECT_FALSE(UpdatePadCounters());
    EXPECT_EQ(gPadButtonCount[0][0], 2);
    EXPECT_EQ(gPadButtonCount[1][0], 0);
    EXPECT_EQ(gPadButtonCount[2][0], 1) << "pad 3 is not read after pad 2 failed";
    EXPECT_EQ(standin::CallsStartingWith("ReadPadState").size(), 2u);
    // The failed pad's state is left with hat[0] at all ones.
    EXPECT_EQ(gPadState[1].hat[0], 0xFFFFFFFFu);
}

TEST_F(InputCountersTest, APadThatGoesAwayKeepsItsLastValues) {
    standin::SetPads(1, {PadWithButtons({{4, 0x80}})});
    UpdatePadCounters();
    // With no pads reported, nothing is read, and the last counts and button bytes stay as they
    // were.
    standin::SetPads(0, {});
    EXPECT_TRUE(UpdatePadCounters());
    EXPECT_EQ(gPadNum, 0);
    EXPECT_EQ(gPadButtonCount[0][4], 1);
    EXPECT_EQ(gPadState[0].buttons[4], 0x80);
}

} // namespace
