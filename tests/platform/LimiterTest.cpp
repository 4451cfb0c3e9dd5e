#include "platform/audio/Limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <vector>

using plat::CLimiter;

namespace {

constexpr int kRate = 44100;
constexpr auto kDelay = CLimiter::kDelayFrames;

// Runs the frames through a fresh limiter, in blocks of an odd size as an
// audio device asks for them, and returns its output lined up with the
// input: out[i] is what became of in[i].
std::vector<std::int16_t> Limit(const std::vector<std::int32_t> &sums, int channels) {
    const auto width = static_cast<std::size_t>(channels);
    const std::size_t frames = sums.size() / width;
    std::vector<float> in(sums.begin(), sums.end());
    in.resize(in.size() + kDelay * width, 0.0f);
    std::vector<std::int16_t> out(in.size());
    CLimiter limiter(channels, kRate);
    for (std::size_t at = 0; at < frames + kDelay; at += 333) {
        const std::size_t count = std::min<std::size_t>(333, frames + kDelay - at);
        limiter.Process(in.data() + at * width, out.data() + at * width, count);
    }
    return {out.begin() + static_cast<long>(kDelay * width), out.end()};
}

std::vector<std::int32_t> Sine(std::size_t frames, double hz, double amplitude) {
    std::vector<std::int32_t> out(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        out[i] = static_cast<std::int32_t>(std::lround(
            amplitude * std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / kRate)));
    }
    return out;
}

int Loudest(const std::vector<std::int16_t> &samples) {
    int loudest = 0;
    for (std::int16_t s : samples) {
        loudest = std::max(loudest, std::abs(static_cast<int>(s)));
    }
    return loudest;
}

} // namespace

// A lone sound, or a quiet mix, must reach the player exactly as it was made.
TEST(Limiter, UnderTheCeilingEverySampleComesOutUnchanged) {
    std::vector<std::int32_t> stereo;
    unsigned state = 12345;
    for (int i = 0; i < 20000; ++i) {
        state = state * 1103515245u + 12345u;
        const auto noise = static_cast<std::int32_t>((state >> 8) % 20001) - 10000;
        const auto ceiling = static_cast<std::int32_t>(CLimiter::kCeiling);
        stereo.push_back(i % 5000 == 0 ? ceiling : noise);
        stereo.push_back(i % 5000 == 1 ? -ceiling : -noise);
    }
    const auto out = Limit(stereo, 2);
    EXPECT_TRUE(std::equal(out.begin(), out.end(), stereo.begin()));
}

// Whatever goes in, nothing comes out past the ceiling, and a steady loud
// sound is brought down to the ceiling and no further, in one piece: the
// output is the input times one gain, not a squared-off wave.
TEST(Limiter, LoudInputStaysUnderTheCeilingAndKeepsItsShape) {
    struct Case {
        const char *name;
        std::vector<std::int32_t> in;
        bool steady; // a steady tone from frame 0 to the end
    };
    std::vector<std::int32_t> spike(4000, 0);
    spike[2000] = 4 * 32767;
    std::vector<std::int32_t> edge(4000);
    for (std::size_t i = 0; i < edge.size(); ++i) {
        edge[i] = i % 2 == 0 ? 60000 : -60000; // full swings at half the rate
    }
    const Case cases[] = {
        {"tone at twice the ceiling", Sine(20000, 440, 2 * CLimiter::kCeiling), true},
        {"three full-scale plays of a bass", Sine(20000, 55, 3 * 32767.0), true},
        {"one sample far past full scale", spike, false},
        {"the loudest, fastest swing", edge, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto out = Limit(c.in, 1);
        EXPECT_LE(Loudest(out), static_cast<int>(CLimiter::kCeiling));
        if (!c.steady) {
            continue;
        }
        // After the first attack and release, one gain for the rest: what
        // is left after taking the input times that gain away is 60 dB down.
        const std::size_t from = out.size() / 2;
        double both = 0.0;
        double power = 0.0;
        for (std::size_t i = from; i < out.size(); ++i) {
            both += static_cast<double>(out[i]) * c.in[i];
            power += static_cast<double>(c.in[i]) * c.in[i];
        }
        const double gain = both / power;
        const std::vector<std::int16_t> settled(out.begin() + static_cast<long>(from), out.end());
        EXPECT_GE(Loudest(settled), static_cast<int>(CLimiter::kCeiling) - 30);
        for (std::size_t i = from; i < out.size(); ++i) {
            ASSERT_NEAR(out[i], gain * c.in[i], CLimiter::kCeiling / 1000) << "frame " << i;
        }
    }
}

// The gain falls in a straight ramp over the look-ahead, arriving at what the
// loud part needs exactly when it starts; it holds, then rises again no
// faster than the release; and once back at 1 the sound is untouched again. A steady level
// shows the gain directly as output over input.
TEST(Limiter, GainFallsAheadOfAPeakAndComesBackSmoothly) {
    const std::int32_t quiet = 10000;
    const auto loud = static_cast<std::int32_t>(2 * CLimiter::kCeiling);
    std::vector<std::int32_t> in(1000, quiet);
    in.resize(3000, loud);
    in.resize(30000, quiet);
    const auto out = Limit(in, 1);
    std::vector<double> gain(out.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        gain[i] = static_cast<double>(out[i]) / static_cast<double>(in[i]);
    }

    EXPECT_DOUBLE_EQ(gain[1000 - CLimiter::kLookAhead], 1.0) << "no earlier than the look-ahead";
    for (std::size_t i = 1000 - CLimiter::kLookAhead; i < 1000; ++i) {
        EXPECT_LE(gain[i + 1], gain[i] + 1e-4);
        EXPECT_LE(gain[i] - gain[i + 1], 0.5 / CLimiter::kLookAhead + 1e-3) << "frame " << i;
    }
    EXPECT_NEAR(out[1000], CLimiter::kCeiling, 1.0);

    const double release = std::pow(10.0, CLimiter::kReleaseDbPerSecond / 20.0 / kRate);
    std::size_t back = 0;
    for (std::size_t i = 3000; i + 1 < out.size() && back == 0; ++i) {
        EXPECT_GE(gain[i + 1], gain[i] - 1e-4);
        EXPECT_LE(gain[i + 1], gain[i] * release + 1e-3) << "frame " << i;
        back = out[i + 1] == quiet ? i + 1 : 0;
    }
    ASSERT_GT(back, 3000u);
    // The hold, 6 dB at the release rate, and the look-ahead's ramp.
    const double seconds = CLimiter::kHoldSeconds + 6.1 / CLimiter::kReleaseDbPerSecond;
    EXPECT_LT(back - 3000, static_cast<std::size_t>(seconds * kRate) + CLimiter::kLookAhead);
    for (std::size_t i = back; i < out.size(); ++i) {
        ASSERT_EQ(out[i], quiet) << "frame " << i;
    }
}

// The channels share one gain, so a loud left side does not shift a sound
// toward the right.
TEST(Limiter, ChannelsAreTurnedDownTogether) {
    std::vector<std::int32_t> stereo;
    for (std::int32_t left : Sine(10000, 220, 3 * CLimiter::kCeiling)) {
        stereo.push_back(left);
        stereo.push_back(left / 4);
    }
    const auto out = Limit(stereo, 2);
    for (std::size_t i = 0; i < out.size(); i += 2) {
        if (std::abs(stereo[i]) > 20000) {
            ASSERT_NEAR(static_cast<double>(out[i + 1]) / out[i],
                        static_cast<double>(stereo[i + 1]) / stereo[i], 0.002)
                << "frame " << i / 2;
        }
    }
}
