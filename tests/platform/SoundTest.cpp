/*
 * Exercises the platform's sound calls on Ogg tones that the fixture writes before each load.
 * SoundTest opens a game window in SetUp and ends the platform in TearDown. Tests that need a
 * particular SDL audio driver set SDL_AUDIODRIVER through CScopedEnv and start the window
 * themselves. A failure is checked as a -1 return that changes nothing, plus a log line found with
 * LastLogLine. The disk-driver tests capture the device's stereo 44100 Hz output to a raw file and
 * judge it by where its samples rise above a loudness threshold.
 */
#include "platform/Platform.h"

#include "tests/platform/GameWindow.h"
#include "tests/platform/LogFile.h"
#include "tests/platform/OggFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using Clock = std::chrono::steady_clock;

namespace {

// Sets an environment variable for the object's lifetime. On destruction it puts back the earlier
// value, or removes the variable if it had none, so a driver choice does not reach later tests.
class CScopedEnv {
public:
    CScopedEnv(const char *name, const char *value) : mName(name) {
        // The old value is copied into mOld before setenv runs, because the pointer getenv returns
        // may be invalidated by a later change to the environment.
        if (const char *old = std::getenv(name)) {
            mOld = old;
        }
        // The overwrite flag of 1 replaces any value already set.
        setenv(name, value, 1);
    }
    ~CScopedEnv() {
        if (mOld) {
            setenv(mName.c_str(), mOld->c_str(), 1);
        } else {
            unsetenv(mName.c_str());
        }
    }
    // Copying is deleted because two copies would each restore the variable in their destructors.
    CScopedEnv(const CScopedEnv &) = delete;
    CScopedEnv &operator=(const CScopedEnv &) = delete;

private:
    std::string mName;
    // An empty optional means the variable was unset at construction, which is not the same as set
    // to an empty string.
    std::optional<std::string> mOld;
};

// Seconds until the sound stops playing, or a negative number if it still
// plays after the limit.
double SecondsUntilSilent(int handle, double limit) {
    const auto start = Clock::now();
    // Only a result of 1 keeps the loop going. A result of 0 (stopped) or -1 (a handle naming no
    // sound) ends the wait at once, giving a time near zero rather than a negative one.
    while (IsSoundPlaying(handle) == 1) {
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (seconds > limit) {
            return -1.0;
        }
        // The 5 ms sleep sets the resolution of the measured time to about that step plus
        // scheduling delay.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Used with handles that name no sound, where every call must return -1. SCOPED_TRACE puts the
// handle in any failure message, since callers loop over several.
void ExpectEveryOperationFails(int handle) {
    SCOPED_TRACE(handle);
    // A loop start of 1000 ms is accepted for a real sound, so a refusal here can only come from
    // the handle.
    EXPECT_EQ(SetSoundLoopStart(1000, handle), -1);
    EXPECT_EQ(StartSound(handle, kPlayOnce, 1), -1);
    EXPECT_EQ(StartSound(handle, kPlayLoop, 1), -1);
    EXPECT_EQ(HaltSound(handle), -1);
    EXPECT_EQ(IsSoundPlaying(handle), -1);
}

// TearDown's EndPlatform also runs after a test that has ended and restarted the platform itself.
class SoundTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(StartGameWindow()); }
    void TearDown() override { EndPlatform(); }

    // A tone of the given length, loaded with the game's three play buffers.
    static int LoadTone(const std::string &name, double seconds, int channels = 1) {
        // The frame count is seconds times the rate, truncated; for example, 0.4 s gives 8820
        // frames.
        const long rate = 22050;
        fixture::WriteOgg(name, {channels, rate, static_cast<long>(seconds * rate)});
        // Returns a handle of 1 or more on success and -1 on failure, as the tests check.
        return LoadSoundFile(name.c_str(), 3, -1);
    }
};

// Its tests judge by the wall clock: on a slow or busy machine their failure
// may be timing rather than a fault. They run apart, as platform_wall_clock.
class SoundWallClock : public SoundTest {};

} // namespace

TEST(SoundNotRunning, EveryOperationFailsWithoutEffect) {
    fixture::WriteOgg("sound_before_start.ogg", {});
    // Before any StartGameWindow, loading fails. The loop then shows that no handle, including 1,
    // does anything.
    EXPECT_EQ(LoadSoundFile("sound_before_start.ogg", 3, -1), -1);
    for (int handle : {1, 0, -1, 257}) {
        ExpectEveryOperationFails(handle);
    }
}

TEST_F(SoundWallClock, APlayOnceIsPlayingUntilItsLengthHasPassed) {
    const int sound = LoadTone("sound_once.ogg", 0.4);
    ASSERT_GE(sound, 1);
    // The sound must not be playing after a load, must be playing as soon as StartSound returns,
    // and for a 0.4 s tone must go silent between 0.3 and 2.0 s. The margins allow for device
    // buffering and polling.
    EXPECT_EQ(IsSoundPlaying(sound), 0);
    EXPECT_EQ(StartSound(sound, kPlayOnce, 1), 0);
    EXPECT_EQ(IsSoundPlaying(sound), 1);
    const double seconds = SecondsUntilSilent(sound, 5.0);
    EXPECT_GT(seconds, 0.3);
    EXPECT_LT(seconds, 2.0);
}

TEST_F(SoundTest, ALoopPlaysOnPastTheEndUntilHalted) {
    const int sound = LoadTone("sound_loop.ogg", 0.2, 2);
    ASSERT_GE(sound, 1);
    // 1000 ms lies past the 0.2 s tone's end, and the call is still accepted.
    EXPECT_EQ(SetSoundLoopStart(1000, sound), 0) << "past the end: loops from the beginning";
    EXPECT_EQ(StartSound(sound, kPlayLoop, 1), 0);
    // A second start of an already playing loop is also accepted.
    EXPECT_EQ(StartSound(sound, kPlayLoop, 1), 0);
    // 500 ms is more than twice the 0.2 s track, so a one-shot sound would have ended by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(IsSoundPlaying(sound), 1);
    EXPECT_EQ(HaltSound(sound), 0);
    // HaltSound takes effect at once: IsSoundPlaying reads 0 straight after.
    EXPECT_EQ(IsSoundPlaying(sound), 0);
}

TEST_F(SoundTest, HandlesThatNameNoSoundDoNothing) {
    const int sound = LoadTone("sound_valid.ogg", 0.2);
    ASSERT_GE(sound, 1);
    // These handles lie next to, far from and at the int limits around the one valid sound.
    for (int handle : {0, -1, sound + 1, sound + 256, 99999, INT_MAX, INT_MIN}) {
        ExpectEveryOperationFails(handle);
    }
    // The valid sound refuses an unknown play type and a negative loop start, and neither refusal
    // starts it playing.
    EXPECT_EQ(StartSound(sound, 2, 1), -1) << "only the two background play types";
    EXPECT_EQ(SetSoundLoopStart(-1, sound), -1);
    EXPECT_EQ(IsSoundPlaying(sound), 0);
}

TEST_F(SoundTest, ABrokenFileGivesAFailedHandleAndALogLineAndTheGameGoesOn) {
    const std::vector<unsigned char> good = fixture::EncodeOgg({});
    struct Case {
        const char *path;
        std::vector<unsigned char> bytes;
        bool write;
        const char *reason;
    };
    // Each file fails for one reason. The cut file is the good encoding minus its last 10 bytes. A
    // file with write set to false stays absent.
    const Case cases[] = {
        {"sound_missing.ogg", {}, false, "No such file"},
        {"sound_empty.ogg", {}, true, "empty"},
        {"sound_cut.ogg", {good.begin(), good.end() - 10}, true, "truncated"},
        {"sound_picture.ogg", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}, true, "not an Ogg"},
        {"sound_three.ogg", fixture::EncodeOgg({3, 22050, 2205}), true, "3 channels"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        // Removing the file first means one left by an earlier run cannot decide the missing-file
        // case.
        std::remove(c.path);
        if (c.write) {
            fixture::WriteBytes(c.path, c.bytes);
        }
        EXPECT_EQ(LoadSoundFile(c.path, 3, -1), -1);
        // The line is found by the quoted path, so the failure message must name the file in
        // double quotes.
        const std::string line = LastLogLine(std::string("\"") + c.path + "\"");
        ASSERT_NE(line, "") << "the log names the file";
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    }
    // After five failed loads, -1 still does nothing and a good file still loads, so a failure
    // leaves the sound system usable.
    ExpectEveryOperationFails(-1);
    EXPECT_GE(LoadTone("sound_after_failures.ogg", 0.1), 1);
}

TEST_F(SoundTest, EndingThePlatformWhileSoundsPlayIsSafeAndRetiresTheirHandles) {
    const int first = LoadTone("sound_end_a.ogg", 1.0, 2);
    const int second = LoadTone("sound_end_b.ogg", 1.0);
    ASSERT_GE(first, 1);
    ASSERT_GE(second, 1);
    // Restarting the playing sounds three times stacks several plays onto each handle before the
    // platform ends underneath them.
    for (int i = 0; i < 3; ++i) {
        StartSound(first, kPlayLoop, 1);
        StartSound(second, kPlayOnce, 1);
    }
    EndPlatform();
    ExpectEveryOperationFails(first);
    ExpectEveryOperationFails(second);

    ASSERT_TRUE(StartGameWindow());
    const int next = LoadTone("sound_end_c.ogg", 0.1);
    ASSERT_GE(next, 1);
    // After a restart, the new handle must not repeat the first one. The old handles keep failing
    // rather than naming the new sound.
    EXPECT_NE(next, first) << "a handle of an earlier start names nothing now";
    ExpectEveryOperationFails(first);
    ExpectEveryOperationFails(second);
}

TEST(SoundDrivers, WithoutAWorkingDriverTheGameRunsSilentAndSoundsStillEnd) {
    // An unknown driver name: startup still succeeds and logs that it runs silent.
    CScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    ASSERT_TRUE(StartGameWindow());
    EXPECT_NE(LastLogLine("running silent on the dummy driver"), "");
    // 4410 frames at 22050 Hz is a 0.2 s tone.
    fixture::WriteOgg("sound_silent.ogg", {1, 22050, 4410});
    const int sound = LoadSoundFile("sound_silent.ogg", 3, -1);
    EXPECT_GE(sound, 1);
    EXPECT_EQ(StartSound(sound, kPlayOnce, 1), 0);
    EXPECT_EQ(IsSoundPlaying(sound), 1);
    // A time above zero means the sound ended within 5 s even with no real device, so code that
    // waits for a sound's end does not hang.
    EXPECT_GT(SecondsUntilSilent(sound, 5.0), 0.0);
    EndPlatform();
}

namespace {

// Runs play with the platform started on SDL's disk driver, as the end-to-end
// checks capture the game's audio, and returns what the device was given:
// stereo at 44100 Hz.
std::vector<std::int16_t> CaptureAudio(const std::function<void()> &play) {
    const char *capture = "sound_capture.raw";
    // Removing the capture first means a run that writes nothing reads back as empty, not as an
    // earlier capture.
    std::remove(capture);
    {
        // Both variables are restored when the block closes, after EndPlatform. The file is read
        // only after that point.
        CScopedEnv driver("SDL_AUDIODRIVER", "disk");
        CScopedEnv file("SDL_DISKAUDIOFILE", capture);
        EXPECT_TRUE(StartGameWindow());
        // Confirms that the device opened at 44100 Hz stereo, which Measure's time arithmetic
        // assumes.
        EXPECT_NE(LastLogLine("audio: driver disk, 44100 Hz, 2 channels"), "");
        play();
        EndPlatform();
    }
    std::ifstream file(capture, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file),
                                  std::istreambuf_iterator<char>()};
    // Bytes are read as native-endian 16-bit samples, and an odd trailing byte is dropped; for
    // example, 11 bytes give 5 samples.
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

// Holds the times of the first and last frames with any sample above 2000 in magnitude (-1 if
// there are none) and the largest magnitude seen.
struct Loudness {
    double firstSecond = -1.0; // of the first loud frame
    double lastSecond = -1.0;
    int peak = 0;
};

Loudness Measure(const std::vector<std::int16_t> &stereo) {
    Loudness loudness;
    for (std::size_t i = 0; i < stereo.size(); ++i) {
        const int level = std::abs(static_cast<int>(stereo[i]));
        loudness.peak = std::max(loudness.peak, level);
        if (level > 2000) {
            // i counts interleaved samples, so i / 2 is the frame. For example, i = 88201 is frame
            // 44100, which is 1.0 s.
            const double second = static_cast<double>(i / 2) / 44100.0;
            if (loudness.firstSecond < 0) {
                loudness.firstSecond = second;
            }
            loudness.lastSecond = second;
        }
    }
    return loudness;
}

} // namespace

TEST(SoundDrivers, TheDiskDriverCapturesWhatIsPlayed) {
    const auto samples = CaptureAudio([] {
        // 44100 * 3 / 10 is 13230 frames, a 0.3 s tone.
        fixture::WriteOgg("sound_captured.ogg", {1, 44100, 44100 * 3 / 10});
        const int sound = LoadSoundFile("sound_captured.ogg", 3, -1);
        ASSERT_GE(sound, 1);
        // Silence before the start means a firstSecond above zero shows the tone was placed at its
        // time in the capture.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        StartSound(sound, kPlayOnce, 1);
        EXPECT_GT(SecondsUntilSilent(sound, 5.0), 0.0);
        // Lets the device play out the tail before EndPlatform closes it.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    });
    const Loudness loudness = Measure(samples);
    ASSERT_GT(loudness.firstSecond, 0.0) << "the tone is in the capture, after some silence";
    EXPECT_GT(loudness.peak, 12000);
    EXPECT_LT(loudness.peak, 22000);
    // The loud stretch must span the tone's 0.3 s within 0.02 s. This shows the tone was neither
    // cut short nor stretched on the way out.
    EXPECT_NEAR(loudness.lastSecond - loudness.firstSecond, 0.3, 0.02);
}

// The track sounds a tone in its first 100 ms only; a loop start past the tone
// leaves it out of every time round after the first.
TEST(SoundDrivers, ALoopedTrackGoesBackToItsLoopStartGivenInMilliseconds) {
    struct Case {
        int loopStartMs;
        // Seconds from the first loud frame to the last: the first 100 ms
        // alone, or the tone again in later times round the 300 ms track.
        double minSpan;
        double maxSpan;
    };
    // With a loop start of 150 ms, past the tone, only the first 100 ms is loud. With 0, the tone
    // comes back every 300 ms, so one second of play spans from about 0 to at least 0.6 s.
    const Case cases[] = {{150, 0.08, 0.12}, {0, 0.58, 1.5}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.loopStartMs);
        const auto samples = CaptureAudio([&] {
            fixture::WriteOgg("sound_loop_start.ogg", {1, 44100, 44100 * 3 / 10, 0.5f, 4410});
            const int sound = LoadSoundFile("sound_loop_start.ogg", 3, -1);
            ASSERT_GE(sound, 1);
            SetSoundLoopStart(c.loopStartMs, sound);
            StartSound(sound, kPlayLoop, 1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1000));
            // Still playing after one second, more than three times round the 300 ms track.
            EXPECT_EQ(IsSoundPlaying(sound), 1);
            HaltSound(sound);
        });
        const Loudness loudness = Measure(samples);
        ASSERT_GE(loudness.firstSecond, 0.0);
        EXPECT_GT(loudness.lastSecond - loudness.firstSecond, c.minSpan);
        EXPECT_LT(loudness.lastSecond - loudness.firstSecond, c.maxSpan);
    }
}

// The audio thread must not outlive the mixer it reads when a program ends
// without EndPlatform.
TEST(SoundAtExit, LeavingWithoutEndingThePlatformIsClean) {
    // EXPECT_EXIT runs the block in a child process. std::exit runs exit-time cleanup while a loop
    // still plays, and the test passes only if the child exits with status 0. A failed window
    // start ends the child with std::_Exit(2), which skips that cleanup and gives a different
    // status.
    EXPECT_EXIT(
        {
            if (!StartGameWindow()) {
                std::_Exit(2);
            }
            fixture::WriteOgg("sound_at_exit.ogg", {2, 22050, 22050});
            const int sound = LoadSoundFile("sound_at_exit.ogg", 3, -1);
            StartSound(sound, kPlayLoop, 1);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
