/*
 * Paces frames against absolute deadlines measured from an anchor time. The first wait after
 * construction, SetRate or Reanchor sets the anchor and returns at once.
 */
#include "platform/video/FramePacer.h"

namespace plat {

CFramePacer::CFramePacer(IPacerClock &clock, int framesPerSecond) : mClock(clock) {
    SetRate(framesPerSecond);
}

void CFramePacer::SetRate(int framesPerSecond) {
    mRate = framesPerSecond > 0 ? framesPerSecond : 60;
    mAnchored = false;
}

std::uint64_t CFramePacer::Deadline(std::uint64_t frame) const {
    // Split so that frame * ticksPerSecond cannot overflow on a long run.
    const std::uint64_t perSecond = mClock.TicksPerSecond();
    const std::uint64_t rate = static_cast<std::uint64_t>(mRate);
    // With 1,000,000 ticks per second at 60 Hz, frame 61 is due at anchor + 1,000,000 + 16,666.
    // The truncation is under one tick per deadline and never builds up over frames.
    return mAnchor + (frame / rate) * perSecond + (frame % rate) * perSecond / rate;
}

std::uint64_t CFramePacer::StartSchedule(std::uint64_t now) {
    mAnchored = true;
    mAnchor = now;
    mFrame = 0;
    ++mAnchors;
    return now;
}

std::uint64_t CFramePacer::WaitForNextFrame() {
    std::uint64_t now = mClock.Now();
    if (!mAnchored) {
        return StartSchedule(now);
    }
    ++mFrame;
    const std::uint64_t deadline = Deadline(mFrame);
    const std::uint64_t period = mClock.TicksPerSecond() / static_cast<std::uint64_t>(mRate);
    // At 60 Hz and 1,000,000 ticks a second the period is 16,666, so a wait reached 49,998 or more
    // ticks past its deadline starts a new schedule.
    if (now >= deadline + kReanchorPeriods * period) {
        return StartSchedule(now);
    }
    const std::uint64_t fine = mClock.TicksPerSecond() * kFineWaitMicroseconds / 1000000;
    const std::uint64_t yield = mClock.TicksPerSecond() * kYieldMicroseconds / 1000000;
    while (now < deadline) {
        const std::uint64_t remaining = deadline - now;
        if (remaining > fine) {
            mClock.Sleep(remaining - fine);
        } else if (remaining > yield) {
            mClock.Sleep(remaining / 2);
        } else {
            mClock.Yield();
        }
        now = mClock.Now();
    }
    return now;
}

} // namespace plat
