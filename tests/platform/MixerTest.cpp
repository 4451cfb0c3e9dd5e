#include "platform/Mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

using plat::CLimiter;
using plat::CMixer;

namespace {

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
    // Now at frames 30, 20 and 10; the fourth start takes the first play.
    mixer.Start(0, false, true);
    tape.Pull(1);
    tape.Flush();
    EXPECT_EQ(tape.Heard(30), 1 + 21 + 11);
}

TEST(Mixer, PlayBuffersAreClampedToAtLeastOne) {
    const auto sound = Ramp(1000);
    CMixer mixer(1);
    CTape tape(mixer);
    mixer.Attach(0, sound.data(), sound.size(), 0);
    mixer.Start(0, false, true);
    tape.Pull(10);
    mixer.Start(0, false, true);
    tape.Pull(1);
    tape.Flush();
    EXPECT_EQ(tape.Heard(10), 1);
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
    tape.Pull(1);
    mixer.Halt(0); // halting a silent sound changes nothing
    EXPECT_FALSE(mixer.IsPlaying(0));
    tape.Flush();
    EXPECT_EQ(tape.Heard(5), 6) << "only the other sound is heard";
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
    tape.Pull(1);
    mixer.Halt(0);
    mixer.Start(0, false, true);
    tape.Pull(1);
    tape.Flush();
    EXPECT_EQ(tape.Heard(0), 1) << "never halted: from the beginning";
    EXPECT_EQ(tape.Heard(100), 101);
    EXPECT_EQ(tape.Heard(101), 1);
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
