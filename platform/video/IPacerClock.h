// The clock that frame pacing reads and sleeps on. The game uses the
// high-resolution counter; tests pass a clock of their own so that a whole
// schedule can be checked without waiting for it.
#pragma once

#include <cstdint>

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
