#include "platform/audio/Resampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

using plat::ResampleWholeSound;

namespace {

std::vector<std::int16_t> Tone(long frames, long rate, double hz, double amplitude) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames));
    for (long i = 0; i < frames; ++i) {
        out[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(std::lround(
            amplitude * std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / rate)));
    }
    return out;
}

// The largest difference from the tone at the given rate over frames first ..
// last - 1.
double WorstError(const std::vector<std::int16_t> &got, long rate, double hz, double amplitude,
                  long first, long last) {
    double worst = 0.0;
    for (long i = first; i < last; ++i) {
        const double want =
            amplitude * std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / rate);
        worst = std::max(worst, std::fabs(got[static_cast<std::size_t>(i)] - want));
    }
    return worst;
}

double Rms(const std::vector<std::int16_t> &samples, std::size_t first, std::size_t last) {
    double sum = 0.0;
    for (std::size_t i = first; i < last; ++i) {
        sum += static_cast<double>(samples[i]) * samples[i];
    }
    return std::sqrt(sum / static_cast<double>(last - first));
}

} // namespace

// The length in time stays, to the nearest frame, whatever the two rates.
TEST(Resampler, KeepsTheLengthToTheFrame) {
    struct Case {
        long frames;
        long from;
        long to;
        long expected;
    };
    const Case cases[] = {
        {220507, 44100, 48000, 240008}, // 240007.62
        {240008, 48000, 44100, 220507}, // 220507.35
        {11025, 22050, 44100, 22050},
        {8001, 8000, 44100, 44106}, // 44105.51
        {3, 44100, 8000, 1},        // 0.54
        {1000, 44101, 44100, 1000}, // rates with no common divisor
        {100, 384000, 1000, 0},     // 0.26: less than one frame is nothing
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        const std::vector<std::int16_t> in(static_cast<std::size_t>(c.frames) * 2, 100);
        EXPECT_EQ(ResampleWholeSound(in, 2, c.from, c.to).size(),
                  static_cast<std::size_t>(c.expected) * 2);
    }
}

// A tone keeps its pitch and level right up to the sound's last frame; the
// tail is not dropped or faded.
TEST(Resampler, ATonePassesUnchangedToItsLastFrame) {
    struct Case {
        long from;
        long to;
        double hz;
    };
    const Case cases[] = {{22050, 44100, 1000}, {48000, 44100, 3000}, {44100, 48000, 8000}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        const double amplitude = 16000;
        const auto out = ResampleWholeSound(Tone(c.from, c.from, c.hz, amplitude), 1, c.from, c.to);
        ASSERT_EQ(out.size(), static_cast<std::size_t>(c.to));
        // Away from the ends the tone is as exact as 16-bit samples allow.
        EXPECT_LT(WorstError(out, c.to, c.hz, amplitude, 100, c.to - 100), 0.002 * amplitude);
        // At the very end the filter meets the silence after the sound, yet
        // the last hundredth of a second is still the tone at its level.
        const auto tail = static_cast<std::size_t>(c.to / 100);
        EXPECT_NEAR(Rms(out, out.size() - tail, out.size()), amplitude / std::sqrt(2.0),
                    0.05 * amplitude);
    }
}

// Going down in rate, what the new rate cannot carry is filtered out rather
// than folded back as a false tone.
TEST(Resampler, WhatTheLowerRateCannotHoldIsRemoved) {
    const double amplitude = 16000;
    const auto out = ResampleWholeSound(Tone(48000, 48000, 23500, amplitude), 1, 48000, 44100);
    EXPECT_LT(Rms(out, 1000, out.size() - 1000), 0.004 * amplitude);
}
