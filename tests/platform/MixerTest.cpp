#include "platform/Mixer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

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

std::vector<std::int16_t> Pull(CMixer &mixer, std::size_t frames) {
    std::vector<std::int16_t> out(frames * static_cast<std::size_t>(mixer.Channels()), 12345);
    mixer.Mix(out.data(), frames);
    return out;
}

} // namespace

TEST(Mixer, PlayOnceSoundsItsSamplesThenFallsSilentAndStopsPlaying) {
    const auto sound = Ramp(300);
    CMixer mixer(1);
    mixer.Attach(0, sound.data(), sound.size(), 3);
    EXPECT_FALSE(mixer.IsPlaying(0));
    mixer.Start(0, false, true);

    const auto first = Pull(mixer, 299);
    EXPECT_EQ(first, std::vector<std::int16_t>(sound.begin(), sound.end() - 1));
    EXPECT_TRUE(mixer.IsPlaying(0));

    const auto rest = Pull(mixer, 500); // longer than one mixing chunk
    EXPECT_EQ(rest[0], 300);
    EXPECT_EQ(std::vector<std::int16_t>(rest.begin() + 1, rest.end()),
              std::vector<std::int16_t>(499, 0));
    EXPECT_FALSE(mixer.IsPlaying(0));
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
        mixer.Attach(0, sound.data(), sound.size(), 3);
        mixer.SetLoopStart(0, c.loopStart);
        mixer.Start(0, true, true);
        const auto out = Pull(mixer, 100 + 2 * 100 + 7);
        EXPECT_EQ(out[99], 100);
        EXPECT_EQ(out[100], c.firstAfterEnd);
        const auto loopLength = static_cast<std::size_t>(100 - (c.firstAfterEnd - 1));
        EXPECT_EQ(out[100 + loopLength], c.firstAfterEnd) << "every time round starts there";
        EXPECT_TRUE(mixer.IsPlaying(0));
    }
}

TEST(Mixer, LoopStartChangedDuringAPlayCountsFromTheNextTimeRound) {
    const auto sound = Ramp(100);
    CMixer mixer(1);
    mixer.Attach(0, sound.data(), sound.size(), 3);
    mixer.Start(0, true, true);
    Pull(mixer, 50);
    mixer.SetLoopStart(0, 60);
    const auto out = Pull(mixer, 51);
    EXPECT_EQ(out[49], 100);
    EXPECT_EQ(out[50], 61);
}

TEST(Mixer, AStartWhileEveryBufferIsBusyRestartsTheOldestPlay) {
    const auto sound = Ramp(1000);
    CMixer mixer(1);
    mixer.Attach(0, sound.data(), sound.size(), 3);
    for (int i = 0; i < 3; ++i) {
        mixer.Start(0, false, true);
        Pull(mixer, 10);
    }
    // Now at frames 30, 20 and 10; the fourth start takes the first play.
    mixer.Start(0, false, true);
    const auto out = Pull(mixer, 1);
    EXPECT_EQ(out[0], 1 + 21 + 11);
}

TEST(Mixer, PlayBuffersAreClampedToAtLeastOne) {
    const auto sound = Ramp(1000);
    CMixer mixer(1);
    mixer.Attach(0, sound.data(), sound.size(), 0);
    mixer.Start(0, false, true);
    Pull(mixer, 10);
    mixer.Start(0, false, true);
    EXPECT_EQ(Pull(mixer, 1)[0], 1);
}

TEST(Mixer, HaltStopsEveryPlayOfTheSoundOnly) {
    const auto sound = Ramp(1000);
    CMixer mixer(1);
    mixer.Attach(0, sound.data(), sound.size(), 3);
    mixer.Attach(1, sound.data(), sound.size(), 3);
    mixer.Start(0, true, true);
    mixer.Start(0, false, true);
    mixer.Start(0, true, true);
    mixer.Start(1, false, true);
    Pull(mixer, 5);

    mixer.Halt(0);
    EXPECT_FALSE(mixer.IsPlaying(0));
    EXPECT_TRUE(mixer.IsPlaying(1));
    EXPECT_EQ(Pull(mixer, 1)[0], 6) << "only the other sound is heard";
    mixer.Halt(0); // halting a silent sound changes nothing
    EXPECT_FALSE(mixer.IsPlaying(0));
}

TEST(Mixer, AStartNotFromTheBeginningResumesWhereTheHaltStoppedIt) {
    const auto sound = Ramp(1000);
    CMixer mixer(1);
    mixer.Attach(0, sound.data(), sound.size(), 3);
    mixer.Start(0, false, false);
    EXPECT_EQ(Pull(mixer, 1)[0], 1) << "never halted: from the beginning";
    Pull(mixer, 99);
    mixer.Halt(0);
    mixer.Start(0, false, false);
    EXPECT_EQ(Pull(mixer, 1)[0], 101);
    mixer.Halt(0);
    mixer.Start(0, false, true);
    EXPECT_EQ(Pull(mixer, 1)[0], 1);
}

TEST(Mixer, VoicesAreSummedPerChannelAndClippedToTheSampleRange) {
    struct Case {
        std::int16_t left;
        std::int16_t right;
        std::int16_t expectLeft;
        std::int16_t expectRight;
    };
    const Case cases[] = {
        {1000, -500, 2000, -1000},
        {20000, -20000, 32767, -32768},
        {32767, -32768, 32767, -32768},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.left);
        std::vector<std::int16_t> stereo(2 * 50);
        for (std::size_t i = 0; i < stereo.size(); i += 2) {
            stereo[i] = c.left;
            stereo[i + 1] = c.right;
        }
        CMixer mixer(2);
        mixer.Attach(3, stereo.data(), 50, 3);
        mixer.Attach(7, stereo.data(), 50, 3);
        mixer.Start(3, false, true);
        mixer.Start(7, false, true);
        const auto out = Pull(mixer, 60);
        EXPECT_EQ(out[0], c.expectLeft);
        EXPECT_EQ(out[1], c.expectRight);
        EXPECT_EQ(out[98], c.expectLeft);
        EXPECT_EQ(out[99], c.expectRight);
        EXPECT_EQ(out[100], 0);
    }
}

TEST(Mixer, SkippingTimeEndsOncePlaysAndKeepsLoopsInTheirLoop) {
    const auto sound = Ramp(100);
    CMixer mixer(1);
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
    EXPECT_EQ(Pull(mixer, 1)[0], 46);
}

TEST(Mixer, SlotsWithoutASoundIgnoreEveryCommand) {
    const auto sound = Ramp(100);
    CMixer mixer(1);
    mixer.Attach(2, sound.data(), sound.size(), 3);
    for (int slot : {-1, 0, 1, 3, CMixer::kMaxSounds, 1 << 30}) {
        SCOPED_TRACE(slot);
        mixer.Start(slot, true, true);
        mixer.SetLoopStart(slot, 5);
        mixer.Halt(slot);
        EXPECT_FALSE(mixer.IsPlaying(slot));
    }
    EXPECT_EQ(Pull(mixer, 10), std::vector<std::int16_t>(10, 0));
}
