#include "platform/audio/Mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <vector>

using plat::CLimiter;
using plat::CMixer;

namespace {

constexpr auto kFade = static_cast<std::int16_t>(CMixer::kFadeFrames);

// A mono sound whose frame i holds the value i + 1, so every output sample
// tells which frame of the sound it came from.
std::vector<std::int16_t> Ramp(int frames) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        samples[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i + 1);
    }
    return samples;
}

// Records all the mixer writes. The limiter delays the output by a fixed
// number of frames, so frame f of the mixing, counted from the first Pull, is
// heard kDelayFrames later; Flush lets the last frames mixed come out.
class CTape {
public:
    explicit CTape(CMixer &mixer) : mMixer(mixer) {}

    void Pull(std::size_t frames) {
        const auto channels = static_cast<std::size_t>(mMixer.Channels());
        const std::size_t old = mOut.size();
        mOut.resize(old + frames * channels, 12345);
        mMixer.Mix(mOut.data() + old, frames);
    }
    void Flush() { Pull(CMixer::kDelayFrames); }

    // Frames first .. first + frames - 1 of the mixing, channels interleaved.
    std::vector<std::int16_t> Heard(std::size_t first, std::size_t frames) const {
        const auto channels = static_cast<std::size_t>(mMixer.Channels());
        const std::size_t from = (first + CMixer::kDelayFrames) * channels;
        EXPECT_LE(from + frames * channels, mOut.size()) << "not out of the delay yet";
        const std::size_t to = std::min(mOut.size(), from + frames * channels);
        return {mOut.begin() + static_cast<long>(std::min(from, to)),
                mOut.begin() + static_cast<long>(to)};
    }
    std::int16_t Heard(std::size_t frame) const {
        const auto one = Heard(frame, 1);
        return one.empty() ? std::int16_t{12345} : one[0];
    }

private:
    CMixer &mMixer;
    std::vector<std::int16_t> mOut;
};

} // namespace

TEST(Mixer, PlayOnceSoundsItsSamplesThenFallsSilentAndStopsPlaying) {
    const auto sound = Ramp(300);
    CMixer mixer(1);
    CTape tape(mixer);
    mixer.Attach(0, sound.data(), sound.size(), 3);
    EXPECT_FALSE(mixer.IsPlaying(0));
    mixer.Start(0, false, true);

    tape.Pull(299);
    EXPECT_TRUE(mixer.IsPlaying(0));
    tape.Pull(500); // longer than one mixing chunk
    EXPECT_FALSE(mixer.IsPlaying(0));
    tape.Flush();
    EXPECT_EQ(tape.Heard(0, 300), sound);
    EXPECT_EQ(tape.Heard(300, 499), std::vector<std::int16_t>(499, 0));
}

TEST(Mixer, LoopGoesBackToItsLoopStartAtTheEndOfTheSound) {
    struct Case {
        std::size_t loopStart;
        std::int16_t firstAfterEnd; // the frame value heard right after the last frame
    };
    const Case cases[] = {{0, 1}, {40, 41}, {99, 100}, {100, 1}, {5000, 1}};
    const auto sound = Ramp(100);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.loopStart);
        CMixer mixer(1);
        CTape tape(mixer);
        mixer.Attach(0, sound.data(), sound.size(), 3);
        mixer.SetLoopStart(0, c.loopStart);
        mixer.Start(0, true, true);
        tape.Pull(100 + 2 * 100 + 7);
        EXPECT_TRUE(mixer.IsPlaying(0));
        tape.Flush();
        EXPECT_EQ(tape.Heard(99), 100);
        EXPECT_EQ(tape.Heard(100), c.firstAfterEnd);
        const auto loopLength = static_cast<std::size_t>(100 - (c.firstAfterEnd - 1));
        EXPECT_EQ(tape.Heard(100 + loopLength), c.firstAfterEnd) << "every time round starts there";
    }
}

TEST(Mixer, LoopStartChangedDuringAPlayCountsFromTheNextTimeRound) {
    const auto sound = Ramp(100);
    CMixer mixer(1);
    CTape tape(mixer);
    mixer.Attach(0, sound.data(), sound.size(), 3);
    mixer.Start(0, true, true);
    tape.Pull(50);
    mixer.SetLoopStart(0, 60);
    tape.Pull(51);
    tape.Flush();
    EXPECT_EQ(tape.Heard(99), 100);
    EXPECT_EQ(tape.Heard(100), 61);
}

TEST(Mixer, AStartWhileEveryBufferIsBusyRestartsTheOldestPlay) {
    const auto sound = Ramp(1000);
    CMixer mixer(1);
    CTape tape(mixer);
    mixer.Attach(0, sound.data(), sound.size(), 3);
    for (int i = 0; i < 3; ++i) {
        mixer.Start(0, false, true);
        tape.Pull(10);
    }
    // Now at frames 30, 20 and 10; the fourth start takes the first play,
    // which is heard no more once it has faded out.
    mixer.Start(0, false, true);
    tape.Pull(kFade + 1);
    tape.Flush();
    EXPECT_EQ(tape.Heard(30 + kFade), (1 + kFade) + (21 + kFade) + (11 + kFade));
}

TEST(Mixer, PlayBuffersAreClampedToAtLeastOne) {
    const auto sound = Ramp(1000);
    CMixer mixer(1);
    CTape tape(mixer);
    mixer.Attach(0, sound.data(), sound.size(), 0);
    mixer.Start(0, false, true);
    tape.Pull(10);
    mixer.Start(0, false, true);
    tape.Pull(kFade + 1);
    tape.Flush();
    EXPECT_EQ(tape.Heard(10 + kFade), 1 + kFade);
}

TEST(Mixer, HaltStopsEveryPlayOfTheSoundOnly) {
    const auto sound = Ramp(1000);
    CMixer mixer(1);
    CTape tape(mixer);
    mixer.Attach(0, sound.data(), sound.size(), 3);
    mixer.Attach(1, sound.data(), sound.size(), 3);
    mixer.Start(0, true, true);
    mixer.Start(0, false, true);
    mixer.Start(0, true, true);
    mixer.Start(1, false, true);
    tape.Pull(5);

    mixer.Halt(0);
    EXPECT_FALSE(mixer.IsPlaying(0));
    EXPECT_TRUE(mixer.IsPlaying(1));
    tape.Pull(kFade + 1);
    mixer.Halt(0); // halting a silent sound changes nothing
    EXPECT_FALSE(mixer.IsPlaying(0));
    tape.Flush();
    EXPECT_EQ(tape.Heard(5 + kFade), 6 + kFade) << "once faded, only the other sound is heard";
}

TEST(Mixer, AStartNotFromTheBeginningResumesWhereTheHaltStoppedIt) {
    const auto sound = Ramp(1000);
    CMixer mixer(1);
    CTape tape(mixer);
    mixer.Attach(0, sound.data(), sound.size(), 3);
    mixer.Start(0, false, false);
    tape.Pull(100);
    mixer.Halt(0);
    mixer.Start(0, false, false);
    tape.Pull(kFade + 1);
    mixer.Halt(0);
    mixer.Start(0, false, true);
    tape.Pull(kFade + 1);
    tape.Flush();
    EXPECT_EQ(tape.Heard(0), 1) << "never halted: from the beginning";
    // Each halted play has faded out by then.
    EXPECT_EQ(tape.Heard(100 + kFade), 101 + kFade);
    EXPECT_EQ(tape.Heard(101 + 2 * kFade), 1 + kFade);
}

// Two plays of a stereo sound at once: quiet sums are exact, sums past the
// limiter's ceiling are brought under it, and never to full scale.
TEST(Mixer, VoicesAreSummedPerChannelAndLoudSumsAreLimited) {
    struct Case {
        std::int16_t left;
        std::int16_t right;
        bool exact;
    };
    const Case cases[] = {
        {1000, -500, true},
        {14000, -14000, true},
        {20000, -20000, false},
        {32767, -32768, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.left);
        std::vector<std::int16_t> stereo(2 * 2000);
        for (std::size_t i = 0; i < stereo.size(); i += 2) {
            stereo[i] = c.left;
            stereo[i + 1] = c.right;
        }
        CMixer mixer(2);
        CTape tape(mixer);
        mixer.Attach(3, stereo.data(), 2000, 3);
        mixer.Attach(7, stereo.data(), 2000, 3);
        mixer.Start(3, false, true);
        mixer.Start(7, false, true);
        tape.Pull(2100);
        tape.Flush();
        const auto out = tape.Heard(0, 2100);
        if (c.exact) {
            EXPECT_EQ(out[0], 2 * c.left);
            EXPECT_EQ(out[1], 2 * c.right);
        } else {
            const auto loudest = *std::max_element(
                out.begin(), out.end(), [](int a, int b) { return std::abs(a) < std::abs(b); });
            EXPECT_LE(std::abs(loudest), CLimiter::kCeiling);
            // In the steady middle the sum sits right at the ceiling.
            EXPECT_NEAR(out[2 * 1000], CLimiter::kCeiling, 2.0);
            EXPECT_NEAR(out[2 * 1000 + 1], -CLimiter::kCeiling, 2.0);
        }
        EXPECT_EQ(out[2 * 2000], 0);
        EXPECT_EQ(out[2 * 2000 + 1], 0);
    }
}

TEST(Mixer, SkippingTimeEndsOncePlaysAndKeepsLoopsInTheirLoop) {
    const auto sound = Ramp(100);
    CMixer mixer(1);
    CTape tape(mixer);
    mixer.Attach(0, sound.data(), sound.size(), 3);
    mixer.Attach(1, sound.data(), sound.size(), 3);
    mixer.SetLoopStart(1, 40);
    mixer.Start(0, false, true);
    mixer.Start(1, true, true);

    mixer.Skip(99);
    EXPECT_TRUE(mixer.IsPlaying(0));
    mixer.Skip(1);
    EXPECT_FALSE(mixer.IsPlaying(0));

    // Hours later the loop is 5 frames past its loop start.
    mixer.Skip(60 * 3'600'000 + 5);
    EXPECT_TRUE(mixer.IsPlaying(1));
    tape.Pull(1);
    tape.Flush();
    EXPECT_EQ(tape.Heard(0), 46);
}

TEST(Mixer, SlotsWithoutASoundIgnoreEveryCommand) {
    const auto sound = Ramp(100);
    CMixer mixer(1);
    CTape tape(mixer);
    mixer.Attach(2, sound.data(), sound.size(), 3);
    for (int slot : {-1, 0, 1, 3, CMixer::kMaxSounds, 1 << 30}) {
        SCOPED_TRACE(slot);
        mixer.Start(slot, true, true);
        mixer.SetLoopStart(slot, 5);
        mixer.Halt(slot);
        EXPECT_FALSE(mixer.IsPlaying(slot));
    }
    tape.Pull(10);
    tape.Flush();
    EXPECT_EQ(tape.Heard(0, 10), std::vector<std::int16_t>(10, 0));
}

namespace {

// A low tone of 400 frames a wave, so that frame 100 of it is a peak.
constexpr std::size_t kWave = 400;
constexpr double kToneLevel = 9000.0;

std::vector<std::int16_t> LowTone(std::size_t frames) {
    std::vector<std::int16_t> samples(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        samples[i] = static_cast<std::int16_t>(std::lround(
            kToneLevel * std::sin(2.0 * std::numbers::pi * static_cast<double>(i) / kWave)));
    }
    return samples;
}

int LargestStep(const std::vector<std::int16_t> &samples) {
    int largest = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        largest = std::max(largest, std::abs(samples[i] - samples[i - 1]));
    }
    return largest;
}

} // namespace

// A play stopped at the peak of its wave must not step from there straight
// to silence: a player hears that step as a click. Whatever stops it early,
// no step may come out much steeper than the plays make by themselves.
TEST(Mixer, AnEarlyStopFadesInsteadOfStepping) {
    enum class Stop { Halt, Switch, Takeover };
    struct Case {
        const char *name;
        Stop stop;
        int plays; // sounding at the stop, each started 10 frames after the last
    };
    const Case cases[] = {
        {"HaltSound", Stop::Halt, 1},
        {"one tune halted, another started", Stop::Switch, 1},
        {"a fourth start takes over the oldest of three", Stop::Takeover, 3},
    };
    const auto tone = LowTone(20 * kWave);
    // The steepest a play of the tone moves between two frames.
    const double ownStep = 2.0 * std::sin(std::numbers::pi / kWave) * kToneLevel;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CMixer mixer(1);
        CTape tape(mixer);
        mixer.Attach(0, tone.data(), tone.size(), 3);
        mixer.Attach(1, tone.data(), tone.size(), 3);
        for (int i = 0; i < c.plays; ++i) {
            mixer.Start(0, true, true);
            tape.Pull(10);
        }
        tape.Pull(kWave / 4 - 10 * static_cast<std::size_t>(c.plays)); // the first play's peak
        if (c.stop == Stop::Takeover) {
            mixer.Start(0, true, true);
        } else {
            mixer.Halt(0);
            EXPECT_FALSE(mixer.IsPlaying(0)) << "stopped for the game at once";
        }
        if (c.stop == Stop::Switch) {
            mixer.Start(1, true, true);
        }
        tape.Pull(2 * kWave);
        tape.Flush();
        EXPECT_LE(LargestStep(tape.Heard(0, 2 * kWave)), 1.5 * c.plays * ownStep);
    }
}

// The fading play belongs to the mixer alone: a new start is heard at full
// level at once beside it, and it is gone a few milliseconds later. A steady
// level shows both plainly.
TEST(Mixer, AFadingPlayFallsAloneToSilenceWithinTheFade) {
    const std::vector<std::int16_t> level(3000, 1000);
    struct Case {
        const char *name;
        bool restart;
        int after; // the level heard once the fade is over
    };
    const Case cases[] = {{"halted", false, 0}, {"taken over", true, 1000}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CMixer mixer(1);
        CTape tape(mixer);
        mixer.Attach(0, level.data(), level.size(), 1);
        mixer.Start(0, false, true);
        tape.Pull(100);
        if (c.restart) {
            mixer.Start(0, false, true);
            EXPECT_TRUE(mixer.IsPlaying(0));
        } else {
            mixer.Halt(0);
        }
        tape.Pull(1000);
        tape.Flush();
        const auto heard = tape.Heard(100, CMixer::kFadeFrames);
        EXPECT_LT(heard.front(), 1000 + c.after) << "the fade starts at once";
        for (std::size_t i = 0; i < heard.size(); ++i) {
            ASSERT_GE(heard[i], c.after)
                << "the new play at full level from its start, frame " << i;
            ASSERT_LE(heard[i], 1000 + c.after);
            if (i > 0) {
                ASSERT_LE(heard[i], heard[i - 1]) << "a steady fall, frame " << i;
            }
        }
        EXPECT_EQ(tape.Heard(100 + CMixer::kFadeFrames, 700),
                  std::vector<std::int16_t>(700, static_cast<std::int16_t>(c.after)));
    }
}
