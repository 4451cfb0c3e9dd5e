#include "platform/video/FramePacer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Ticks are microseconds. Every sleep overshoots by a fixed amount, as a real
// sleep of whole milliseconds would; work between frames is added by hand. A
// frame on time is shown at most one overshoot after its deadline.
class CFakeClock final : public plat::IPacerClock {
public:
    std::uint64_t now = 1000000;
    std::uint64_t sleepOvershoot = 900;
    std::uint64_t yieldStep = 10;
    std::uint64_t perSecond = 1000000;
    int sleeps = 0;
    int yields = 0;

    std::uint64_t Slack() const { return sleepOvershoot + yieldStep; }

    std::uint64_t Now() override { return now; }
    std::uint64_t TicksPerSecond() override { return perSecond; }
    void Sleep(std::uint64_t ticks) override {
        now += ticks + sleepOvershoot;
        ++sleeps;
    }
    void Yield() override {
        now += yieldStep;
        ++yields;
    }
};

} // namespace

TEST(FramePacer, TheFirstFrameIsShownAtOnce) {
    CFakeClock clock;
    plat::CFramePacer pacer(clock, 60);
    EXPECT_EQ(pacer.WaitForNextFrame(), 1000000u);
    EXPECT_EQ(clock.sleeps, 0);
}

// Deadlines are absolute: neither the overshoot of each sleep nor the work
// of each frame piles up, and a 60 Hz schedule never rounds to 16 or 17 ms.
TEST(FramePacer, FramesFollowAbsoluteDeadlinesWithoutDrift) {
    CFakeClock clock;
    plat::CFramePacer pacer(clock, 60);
    const std::uint64_t start = pacer.WaitForNextFrame();
    for (std::uint64_t frame = 1; frame <= 1800; ++frame) {
        clock.now += 5000 + (frame % 7) * 1000; // the game's work this frame
        const std::uint64_t shown = pacer.WaitForNextFrame();
        const std::uint64_t due = start + frame * 1000000 / 60;
        ASSERT_GE(shown, due) << "frame " << frame;
        ASSERT_LT(shown, due + clock.Slack()) << "frame " << frame;
    }
    EXPECT_EQ(pacer.Anchors(), 1u);
}

// Yielding alone through the last 2 ms would keep a processor busy for an
// eighth of every frame.
TEST(FramePacer, TheLastStretchIsSleptFinelyAndOnlyItsEndSpent) {
    CFakeClock clock;
    clock.sleepOvershoot = 50;
    plat::CFramePacer pacer(clock, 60);
    const std::uint64_t start = pacer.WaitForNextFrame();
    for (int frame = 1; frame <= 60; ++frame) {
        ASSERT_LT(pacer.WaitForNextFrame(), start + frame * 1000000ull / 60 + clock.Slack());
    }
    EXPECT_LE(clock.yields, 60 * 20);
}

TEST(FramePacer, AFrameLessThanSeveralPeriodsLateIsCaughtUp) {
    CFakeClock clock;
    plat::CFramePacer pacer(clock, 60);
    const std::uint64_t start = pacer.WaitForNextFrame();
    clock.now += 40000; // frame 1 due at 16.7 ms, now 23 ms late
    EXPECT_EQ(pacer.WaitForNextFrame(), start + 40000);
    EXPECT_EQ(pacer.WaitForNextFrame(), start + 40000) << "frame 2 was due at 33.3 ms";
    const std::uint64_t third = pacer.WaitForNextFrame();
    EXPECT_GE(third, start + 50000);
    EXPECT_LT(third, start + 50000 + clock.Slack());
    EXPECT_EQ(pacer.Anchors(), 1u);
}

TEST(FramePacer, AFrameSeveralPeriodsLateStartsANewSchedule) {
    CFakeClock clock;
    plat::CFramePacer pacer(clock, 60);
    pacer.WaitForNextFrame();
    clock.now += 200000;
    const std::uint64_t late = pacer.WaitForNextFrame();
    EXPECT_EQ(late, clock.now) << "shown at once, without rushing through the missed frames";
    EXPECT_EQ(pacer.Anchors(), 2u);
    const std::uint64_t next = pacer.WaitForNextFrame();
    EXPECT_GE(next, late + 16666);
    EXPECT_LT(next, late + 16666 + clock.Slack());
}

TEST(FramePacer, ReanchoringAfterAPauseShowsTheNextFrameAtOnce) {
    CFakeClock clock;
    plat::CFramePacer pacer(clock, 60);
    pacer.WaitForNextFrame();
    clock.now += 1000; // the pause was short, but the schedule restarts all the same
    pacer.Reanchor();
    EXPECT_EQ(pacer.WaitForNextFrame(), clock.now);
    EXPECT_EQ(pacer.Anchors(), 2u);
}

TEST(FramePacer, RunsAtTheRateAskedFor) {
    for (const int rate : {30, 60, 144}) {
        CFakeClock clock;
        plat::CFramePacer pacer(clock, rate);
        const std::uint64_t start = pacer.WaitForNextFrame();
        std::uint64_t last = start;
        for (int i = 0; i < rate; ++i) {
            last = pacer.WaitForNextFrame();
        }
        EXPECT_NEAR(static_cast<double>(last - start), 1000000.0, clock.Slack()) << rate << " Hz";
    }
}

TEST(FramePacer, AnUnusableRateFallsBackToSixty) {
    CFakeClock clock;
    plat::CFramePacer pacer(clock, 0);
    EXPECT_EQ(pacer.Rate(), 60);
    pacer.SetRate(-5);
    EXPECT_EQ(pacer.Rate(), 60);
}

TEST(FramePacer, DeadlinesStayExactOnVeryLongRuns) {
    CFakeClock clock;
    clock.perSecond = 1000000000; // a nanosecond counter, as on Linux
    clock.now = 0;
    plat::CFramePacer pacer(clock, 60);
    pacer.WaitForNextFrame();
    // Twenty years of frames: frame * ticksPerSecond would overflow 64 bits.
    const std::uint64_t seconds = 3600ull * 24 * 365 * 20;
    EXPECT_EQ(pacer.Deadline(60 * seconds), seconds * 1000000000);
    EXPECT_EQ(pacer.Deadline(60 * seconds + 1), seconds * 1000000000 + 16666666);
}
