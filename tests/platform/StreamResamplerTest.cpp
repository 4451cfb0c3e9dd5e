#include "platform/audio/StreamResampler.h"

#include "platform/audio/Mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <vector>

using plat::CMixer;
using plat::CStreamResampler;

// A looped tone whose loop joins up exactly at the mixer's rate must reach a
// device at any other rate as one unbroken tone at its true pitch, however
// the device splits it into buffers. A time round a frame short or long, or
// a buffer that lost part of a frame, would jump in phase there.
TEST(StreamResampler, ALoopReachesTheDeviceAsOneUnbrokenToneAtAnyRate) {
    // 441 Hz is 100 mixer frames a wave; the 1000 ms before the loop start
    // and the 0.3 s after it both hold whole waves.
    const double hz = 441.0;
    const double amplitude = 10000.0;
    std::vector<std::int16_t> stereo;
    for (int i = 0; i < CMixer::kRate + 13200; ++i) {
        const auto value = static_cast<std::int16_t>(
            std::lround(amplitude * std::sin(2.0 * std::numbers::pi * hz * i / CMixer::kRate)));
        stereo.insert(stereo.end(), {value, value});
    }
    for (const long rate : {48000L, 96000L, 32000L, 22050L}) {
        SCOPED_TRACE(rate);
        CMixer mixer(2);
        mixer.Attach(0, stereo.data(), stereo.size() / 2, 3);
        mixer.SetLoopStart(0, CMixer::kRate);
        mixer.Start(0, true, true);
        CStreamResampler resampler(2, CMixer::kRate, rate);
        // Four seconds, ten times round the loop, in buffers of odd sizes.
        std::vector<std::int16_t> heard(static_cast<std::size_t>(2 * 4 * rate));
        for (std::size_t at = 0, size = 1; at < heard.size() / 2;
             at += size, size = size * 7 % 1031) {
            size = std::min(size, heard.size() / 2 - at);
            resampler.Fill(mixer, heard.data() + 2 * at, size);
        }

        // The tone's amplitude and phase over the whole stretch after the
        // start: a pitch off by a slipped frame a buffer would smear them.
        const std::size_t first = static_cast<std::size_t>(rate) / 10;
        const std::size_t frames = heard.size() / 2;
        const double step = 2.0 * std::numbers::pi * hz / static_cast<double>(rate);
        double sine = 0.0;
        double cosine = 0.0;
        for (std::size_t i = first; i < frames; ++i) {
            sine += heard[2 * i] * std::sin(step * static_cast<double>(i));
            cosine += heard[2 * i] * std::cos(step * static_cast<double>(i));
        }
        sine *= 2.0 / static_cast<double>(frames - first);
        cosine *= 2.0 / static_cast<double>(frames - first);
        EXPECT_NEAR(std::hypot(sine, cosine), amplitude, 0.002 * amplitude);
        for (std::size_t i = first; i < frames; ++i) {
            const double t = step * static_cast<double>(i);
            const double want = sine * std::sin(t) + cosine * std::cos(t);
            ASSERT_NEAR(heard[2 * i], want, 0.002 * amplitude) << "frame " << i;
            ASSERT_EQ(heard[2 * i], heard[2 * i + 1]);
        }
    }
}

// The filter swings past every hard edge it converts. A square wave at the
// limiter's ceiling, the hardest a mix can hold, must still reach a device
// at another rate without one clamped sample: the limiter comes last.
TEST(StreamResampler, ASquareAtTheCeilingReachesTheDeviceUnclamped) {
    // 441 Hz, 50 frames up and 50 down, a stereo loop.
    const auto high = static_cast<std::int16_t>(plat::CLimiter::kCeiling);
    std::vector<std::int16_t> square;
    for (int i = 0; i < 100 * 441; ++i) {
        const auto value = static_cast<std::int16_t>(i % 100 < 50 ? high : -high);
        square.insert(square.end(), {value, value});
    }
    for (const long rate : {48000L, 96000L}) {
        SCOPED_TRACE(rate);
        CMixer mixer(2);
        mixer.Attach(0, square.data(), square.size() / 2, 3);
        mixer.Start(0, true, true);
        CStreamResampler resampler(2, CMixer::kRate, rate);
        std::vector<std::int16_t> heard(static_cast<std::size_t>(2 * 2 * rate));
        for (std::size_t at = 0; at < heard.size() / 2; at += 1024) {
            resampler.Fill(mixer, heard.data() + 2 * at,
                           std::min<std::size_t>(1024, heard.size() / 2 - at));
        }
        int loudest = 0;
        for (const std::int16_t s : heard) {
            loudest = std::max(loudest, std::abs(static_cast<int>(s)));
        }
        EXPECT_LE(loudest, high) << "nothing past the ceiling, so nothing clamped";
        EXPECT_GE(loudest, 0.8 * high) << "turned down by no more than the swing";
    }
}
