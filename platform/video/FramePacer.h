// Runs the frame loop at a fixed rate by waiting for absolute deadlines:
// frame N of a schedule is due at t0 + N / rate. Waiting on absolute times
// keeps the average exact whatever each wait overshoots, so 1800 frames at
// 60 Hz last 30 s on any display.
#pragma once

#include <cstdint>

namespace plat {

// The clock that frame pacing reads and sleeps on. The game uses the
// high-resolution counter; tests pass a clock of their own so that a whole
// schedule can be checked without waiting for it.
class IPacerClock {
public:
    virtual ~IPacerClock() = default;
    // The current time in ticks.
    virtual std::uint64_t Now() = 0;
    virtual std::uint64_t TicksPerSecond() = 0;
    // Sleeps for about this many ticks; the wake-up may come late.
    virtual void Sleep(std::uint64_t ticks) = 0;
    // Gives the processor away briefly, for the last fine stretch of a wait.
    virtual void Yield() = 0;
};

class CFramePacer {
public:
    // A pass this many frame periods late starts a new schedule instead of
    // rushing through the missed frames.
    static constexpr std::uint64_t kReanchorPeriods = 3;
    // The coarse sleep stops this long before the deadline, since a sleep may
    // wake a millisecond or more late. The rest is waited out in ever shorter
    // sleeps, which wake far closer to their time, and the last stretch by
    // yielding: precise, without burning the processor for 2 ms a frame.
    static constexpr std::uint64_t kFineWaitMicroseconds = 2000;
    static constexpr std::uint64_t kYieldMicroseconds = 200;

    // The clock must outlive the pacer.
    CFramePacer(IPacerClock &clock, int framesPerSecond);

    // Frames per second of the following waits; starts a new schedule.
    void SetRate(int framesPerSecond);
    int Rate() const { return mRate; }

    // Starts a new schedule at the next wait, which then returns at once.
    // Called after the game has been paused.
    void Reanchor() { mAnchored = false; }

    // Waits until the next frame is due and returns the clock's time then.
    std::uint64_t WaitForNextFrame();

    // The time at which frame `frame` of the current schedule is due.
    std::uint64_t Deadline(std::uint64_t frame) const;

    // Number of schedules started (the first included); tests read it.
    std::uint64_t Anchors() const { return mAnchors; }

private:
    std::uint64_t StartSchedule(std::uint64_t now);

    IPacerClock &mClock;
    int mRate = 60;
    bool mAnchored = false;
    std::uint64_t mAnchor = 0;
    std::uint64_t mFrame = 0;
    std::uint64_t mAnchors = 0;
};

} // namespace plat
