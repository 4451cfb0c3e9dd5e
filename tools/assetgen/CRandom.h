#pragma once

#include <cstdint>

// A small PCG generator: the same seed gives the same pictures and sounds on
// every machine, which the standard distributions do not promise.
class CRandom {
public:
    explicit CRandom(std::uint64_t seed) : mState(seed * 2862933555777941757ULL + 3037000493ULL) {
        Next();
    }

    std::uint32_t Next() {
        const std::uint64_t old = mState;
        mState = old * 6364136223846793005ULL + 1442695040888963407ULL;
        const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rot = static_cast<std::uint32_t>(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }
    // Uniform in [0, 1).
    float Unit() { return static_cast<float>(Next() >> 8) / 16777216.0f; }
    float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }

private:
    std::uint64_t mState;
};
