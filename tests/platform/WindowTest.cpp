/*
 * These tests drive the real SDL platform layer. Each WindowTest starts the game window in SetUp
 * and ends the platform in TearDown. WindowWallClock tests check real elapsed time.
 * WindowLifecycle tests start and end the platform themselves to check the instance lock, hang-up
 * handling, a missing display and settings made before the start. PushWindowEvent places window
 * events in SDL's queue so the next PumpWindowMessages handles them. While a pause blocks the pump
 * on the main thread, a helper thread pushes the event that ends it.
 */
#include "platform/Platform.h"
#include "platform/StartOutcome.h"
#include "platform/Testing.h"
#include "platform/core/InstanceLock.h"
#include "platform/video/Video.h"
#include "tests/platform/GameWindow.h"
#include "tests/platform/LogFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

class WindowTest : public ::testing::Test {
protected:
    // A failed start stops the test before its body runs. TearDown may then end a platform the
    // test already ended, which the lifecycle test shows returns 0.
    void SetUp() override { ASSERT_TRUE(StartGameWindow()); }
    void TearDown() override { EndPlatform(); }
};

// Its tests judge by the wall clock: on a slow or busy machine their failure
// may be timing rather than a fault. They run apart, as platform_wall_clock.
class WindowWallClock : public WindowTest {};

// The event carries the live window's ID, so the platform handles it as an event for its own
// window; the helper threads call this too.
void PushWindowEvent(SDL_WindowEventID id) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = static_cast<Uint8>(id);
    event.window.windowID = SDL_GetWindowID(plat::Window());
    SDL_PushEvent(&event);
}

// Sends away, then pumps the window messages while a second thread sends
// back after the given time; what the pump returned.
int PumpThroughPause(SDL_WindowEventID away, int milliseconds, SDL_WindowEventID back) {
    PushWindowEvent(away);
    // The thread captures the delay and event by value, so it depends on no local that could go
    // out of scope. It is joined before the function returns.
    std::thread later([=] {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        PushWindowEvent(back);
    });
    // While the window is away, this call blocks until the other thread pushes the way back, or
    // until something ends the game.
    const int result = PumpWindowMessages();
    later.join();
    return result;
}

double Seconds(std::chrono::steady_clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

} // namespace

TEST_F(WindowTest, OpensTheWindowWithItsCaptionAndClientSize) {
    ASSERT_NE(plat::Window(), nullptr);
    ASSERT_NE(plat::Renderer(), nullptr);
    EXPECT_TRUE(plat::IsRunning());
    // The caption and the 640 by 480 client size are what a start with no earlier settings gives.
    EXPECT_STREQ(SDL_GetWindowTitle(plat::Window()), "Tavrelline");
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(plat::Window(), &width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    // LastLogLine gives an empty string when no line holds the text, so a non-empty result means
    // the renderer line was written.
    EXPECT_NE(LastLogLine("renderer:"), "");
}

TEST_F(WindowTest, SettingsAfterTheStartChangeNothing) {
    // Once started, both setters still report success but change neither the caption nor the size.
    EXPECT_EQ(SetWindowCaption("Other"), 0);
    EXPECT_EQ(SetWindowClientSize(320, 240), 0);
    EXPECT_STREQ(SDL_GetWindowTitle(plat::Window()), "Tavrelline");
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(plat::Window(), &width, &height);
    EXPECT_EQ(width, 640);
}

TEST_F(WindowTest, OnlyTheBackBufferIsADrawTarget) {
    // Only kDrawTargetBackBuffer is accepted; any other value, 0 and negatives included, gives -1.
    EXPECT_EQ(SelectDrawTarget(kDrawTargetBackBuffer), 0);
    EXPECT_EQ(SelectDrawTarget(0), -1);
    EXPECT_EQ(SelectDrawTarget(-1), -1);
}

TEST_F(WindowTest, ClearFrameBlackensTheWholeBufferOrARectangle) {
    SDL_SetRenderDrawColor(plat::Renderer(), 255, 255, 255, 255);
    SDL_RenderClear(plat::Renderer());
    // Right and bottom are exclusive: {10,20,30,40} blackens x 10..29 and y 20..39, so the pixels
    // at x 30 and at y 40 stay white.
    const ClearRect rect{10, 20, 30, 40};
    ASSERT_EQ(ClearFrame(&rect), 0);
    EXPECT_EQ(plat::ReadBackBufferPixel(10, 20), 0xFF000000u);
    EXPECT_EQ(plat::ReadBackBufferPixel(29, 39), 0xFF000000u);
    EXPECT_EQ(plat::ReadBackBufferPixel(30, 39), 0xFFFFFFFFu);
    EXPECT_EQ(plat::ReadBackBufferPixel(29, 40), 0xFFFFFFFFu);

    // The extreme corners must be clipped to the buffer without overflow: the whole width is
    // cleared for rows 0..4, and row 5 stays white.
    const ClearRect farOff{-2147483647, -2147483647, 2147483647, 5};
    ASSERT_EQ(ClearFrame(&farOff), 0);
    EXPECT_EQ(plat::ReadBackBufferPixel(639, 4), 0xFF000000u);
    EXPECT_EQ(plat::ReadBackBufferPixel(639, 5), 0xFFFFFFFFu);

    // A null rectangle clears the whole 640 by 480 buffer, down to its last pixel.
    ASSERT_EQ(ClearFrame(nullptr), 0);
    EXPECT_EQ(plat::ReadBackBufferPixel(639, 479), 0xFF000000u);
}

TEST_F(WindowTest, PresentingKeepsTheBackBufferAsTheDrawTarget) {
    ASSERT_EQ(PresentFrame(), 0);
    // The renderer still draws into a target texture after presenting, not into the window itself.
    EXPECT_EQ(SDL_GetRenderTarget(plat::Renderer()) != nullptr, true);
    EXPECT_EQ(plat::PresentedFrames(), 1u);
}

// Frame N is due N/60 s after the first: neither a 1000/60 ms integer step
// nor a sleep of whole milliseconds (62.5 per second) keeps to that.
TEST_F(WindowWallClock, FramesAreShownOnTheirDeadlinesWithoutDrift) {
    // The first frame sets the schedule, and frames 30 and 60 are then checked against it. Frame
    // 30 must be shown between 0.499 s and 0.506 s after the first.
    constexpr int kFrames = 60;
    ASSERT_EQ(PresentFrame(), 0); // shown at once: the schedule starts here
    const double perSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    const std::uint64_t first = plat::LastFrameTicks();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 1; i <= kFrames; ++i) {
        ASSERT_EQ(PresentFrame(), 0);
        ASSERT_EQ(PumpWindowMessages(), 0);
        if (i == kFrames / 2 || i == kFrames) {
            // Measured from when the first frame was shown, which may itself
            // have come a little after its deadline: allow a millisecond.
            const double shown = static_cast<double>(plat::LastFrameTicks() - first) / perSecond;
            EXPECT_GE(shown, i / 60.0 - 0.001) << "frame " << i;
            EXPECT_LT(shown, i / 60.0 + 0.006) << "frame " << i;
        }
    }
    const double seconds = Seconds(std::chrono::steady_clock::now() - start);
    // An average within 0.5 of 60 per second means the 60 frames took between about 0.9917 s and
    // 1.0084 s.
    EXPECT_NEAR(kFrames / seconds, 60.0, 0.5);
}

TEST_F(WindowTest, ClosingTheWindowEndsPresentationAndMessages) {
    ASSERT_EQ(PumpWindowMessages(), 0);
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    // After a close, presenting and pumping both keep returning -1.
    EXPECT_EQ(PumpWindowMessages(), -1);
    EXPECT_EQ(PresentFrame(), -1);
    EXPECT_EQ(PumpWindowMessages(), -1);
}

TEST_F(WindowTest, AQuitRequestEndsMessages) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // An SDL_QUIT event ends the game the same way a close does.
    EXPECT_EQ(PumpWindowMessages(), -1);
    EXPECT_EQ(PresentFrame(), -1);
}

TEST_F(WindowTest, FocusLostAndRegainedWithinOnePumpDoesNotPause) {
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    // Both events are handled in the same pump, so focus has come back before the pump would
    // block.
    EXPECT_EQ(PumpWindowMessages(), 0);
}

// Each way of losing the window blocks the game until the matching way back.
TEST_F(WindowWallClock, AnInactiveWindowPausesUntilActiveAgain) {
    // Each case pairs an event that makes the window inactive with the event that ends that pause.
    const struct {
        SDL_WindowEventID away;
        SDL_WindowEventID back;
    } cases[] = {
        {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
        {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
    };
    for (const auto &c : cases) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(PumpThroughPause(c.away, 150, c.back), 0);
        // The pump must block for about the 150 ms delay; 0.14 s leaves 10 ms of slack for timer
        // granularity.
        EXPECT_GE(Seconds(std::chrono::steady_clock::now() - start), 0.14);
    }
}

TEST_F(WindowTest, ClosingAnInactiveWindowEndsThePause) {
    // A close while minimized ends the blocked pump with -1 instead of waiting for a restore.
    EXPECT_EQ(PumpThroughPause(SDL_WINDOWEVENT_MINIMIZED, 50, SDL_WINDOWEVENT_CLOSE), -1);
    EXPECT_EQ(PresentFrame(), -1);
}

TEST_F(WindowWallClock, AfterAPauseTheNextFrameIsShownAtOnce) {
    ASSERT_EQ(PresentFrame(), 0);
    ASSERT_EQ(PumpThroughPause(SDL_WINDOWEVENT_FOCUS_LOST, 200, SDL_WINDOWEVENT_FOCUS_GAINED), 0);
    // Without a new schedule the next frames would rush through the pause.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(PresentFrame(), 0);
    }
    // After the pause the first frame is shown at once, and the next three each wait a period:
    // 3/60 = 0.05 s, less 2 ms of slack.
    EXPECT_GE(Seconds(std::chrono::steady_clock::now() - start), 3.0 / 60.0 - 0.002);
}

// Uncovered while paused, the window shows its last frame again, and nothing
// moves on.
TEST_F(WindowTest, APausedWindowShowsItsLastFrameAgainWhenExposed) {
    ASSERT_EQ(PresentFrame(), 0);
    ASSERT_EQ(PumpWindowMessages(), 0);
    // These counters are read before the pause, so the expose can be told apart from a newly
    // presented frame.
    const std::uint64_t frames = plat::PresentedFrames();
    const std::uint64_t shown = plat::ShownBackBuffers();
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    std::thread uncover([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    });
    ASSERT_EQ(PumpWindowMessages(), 0);
    uncover.join();
    // The expose shows the last back buffer exactly once more, while the count of presented frames
    // stays the same.
    EXPECT_EQ(plat::ShownBackBuffers(), shown + 1);
    EXPECT_EQ(plat::PresentedFrames(), frames);
}

// A closed terminal ends the game through its own loop, as SIGTERM does, so
// that it still ends the platform and writes its end line; a paused game too.
TEST_F(WindowTest, AHangUpEndsTheGameAsAQuitRequestDoes) {
    ASSERT_EQ(PumpWindowMessages(), 0);
    // The signal is delivered at once to this thread. The platform turns it into a quit at the
    // next pump and logs the hang-up.
    std::raise(SIGHUP);
    EXPECT_EQ(PumpWindowMessages(), -1);
    EXPECT_EQ(PresentFrame(), -1);
    EXPECT_NE(LastLogLine("hung up"), "");
}

TEST_F(WindowTest, AHangUpEndsAPause) {
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    std::thread hangUp([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Sent from another thread while the main thread's pump is blocked in a focus pause, the
        // hang-up must still end that pump with -1.
        kill(getpid(), SIGHUP);
    });
    EXPECT_EQ(PumpWindowMessages(), -1);
    hangUp.join();
}

TEST_F(WindowWallClock, EndLineGivesTheFramesAndTheTimeTheyWereShown) {
    for (int i = 0; i < 30; ++i) {
        ASSERT_EQ(PresentFrame(), 0);
    }
    // The end line is written here; the second EndPlatform in TearDown returns 0 and changes
    // nothing.
    EndPlatform();
    const std::string line = LastLogLine("end:");
    double seconds = 0.0;
    double rate = 0.0;
    // Parsing starts at "end:" because the log line may hold text before it, and both numbers must
    // convert.
    ASSERT_EQ(std::sscanf(line.c_str() + line.find("end:"),
                          "end: 30 frames in %lf s (%lf per second)", &seconds, &rate),
              2)
        << line;
    // 30 frames take 29 periods after the first, plus the last frame's own: 30/60 = 0.5 s.
    EXPECT_NEAR(seconds, 0.5, 0.02) << line;
    EXPECT_NEAR(rate, 60.0, 1.0) << line;
}

TEST_F(WindowWallClock, EndLineLeavesOutThePauses) {
    ASSERT_EQ(PresentFrame(), 0);
    // One frame before a 300 ms pause and five after it, six in all.
    ASSERT_EQ(PumpThroughPause(SDL_WINDOWEVENT_MINIMIZED, 300, SDL_WINDOWEVENT_RESTORED), 0);
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(PresentFrame(), 0);
    }
    EndPlatform();
    const std::string line = LastLogLine("end:");
    double seconds = 0.0;
    ASSERT_EQ(std::sscanf(line.c_str() + line.find("end:"), "end: 6 frames in %lf s", &seconds), 1)
        << line;
    // Four periods after the pause and the last frame's own; the 300 ms pause
    // is not counted.
    EXPECT_GE(seconds, 0.08) << line;
    // The five frames after the pause cover 5/60, or about 0.083 s; an upper bound of 0.2 s fails
    // if the 300 ms pause were counted.
    EXPECT_LT(seconds, 0.2) << line;
}

TEST(WindowLifecycle, StartsAndEndsManyTimes) {
    for (int i = 0; i < 5; ++i) {
        // A second start while running returns 0. After the end the renderer is gone, presenting
        // fails and a second end still returns 0; five rounds show nothing is left over between
        // them.
        ASSERT_EQ(StartPlatform(), 0);
        EXPECT_EQ(StartPlatform(), 0) << "a second start changes nothing";
        EXPECT_EQ(PresentFrame(), 0);
        EXPECT_EQ(EndPlatform(), 0);
        EXPECT_FALSE(plat::IsRunning());
        EXPECT_EQ(plat::Renderer(), nullptr);
        EXPECT_EQ(PresentFrame(), -1);
        EXPECT_EQ(EndPlatform(), 0);
    }
}

TEST(WindowLifecycle, ASecondCopyIsRefusedWithoutAWindowOrALogLine) {
    // This lock stands for a copy of the game that is already running.
    plat::CInstanceLock otherCopy;
    ASSERT_TRUE(otherCopy.Acquire());
    ASSERT_TRUE(otherCopy.IsHeld());
    // The log size is taken first, so the test can show a refused start writes nothing to the file
    // the other copy owns.
    const auto logSize = std::filesystem::file_size("Log.txt");
    testing::internal::CaptureStderr();
    EXPECT_EQ(StartPlatform(), -1);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "tavrelline: the game is already running\n");
    EXPECT_EQ(std::filesystem::file_size("Log.txt"), logSize) << "the other copy's log was written";
    EXPECT_FALSE(plat::StartFailed()) << "a refused copy is no failure";
    EXPECT_FALSE(plat::IsRunning());
    EXPECT_EQ(plat::Window(), nullptr);
    // SDL video was never set up, so the refusal comes before any window work.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    EXPECT_EQ(PresentFrame(), -1);
    EXPECT_EQ(PumpWindowMessages(), -1);

    // Once the other copy lets go, the start succeeds and holds the lock itself, so a third copy
    // fails until EndPlatform releases it.
    otherCopy.Release();
    EXPECT_EQ(StartPlatform(), 0);
    plat::CInstanceLock thirdCopy;
    EXPECT_FALSE(thirdCopy.Acquire());
    EndPlatform();
    EXPECT_TRUE(thirdCopy.Acquire());
}

// Under nohup a hang-up is ignored, and stays so; otherwise the game's own
// handling goes with the platform.
TEST(WindowLifecycle, TheHangUpHandlingIsGivenBackAtTheEnd) {
    // Each round starts from one of the two dispositions a hang-up can have when the game is
    // launched.
    for (const auto before : {SIG_DFL, SIG_IGN}) {
        std::signal(SIGHUP, before);
        ASSERT_EQ(StartPlatform(), 0);
        // std::signal only reports the handler by replacing it, so the one in force during the
        // game is put straight back on the next line.
        const auto during = std::signal(SIGHUP, SIG_DFL);
        std::signal(SIGHUP, during);
        // An ignored hang-up stays ignored while the game runs; from the default, the platform
        // puts in a handler that is not SIG_IGN.
        EXPECT_EQ(during == SIG_IGN, before == SIG_IGN);
        EndPlatform();
        // After the end, the hang-up disposition is back to what it was before the start.
        EXPECT_EQ(std::signal(SIGHUP, SIG_DFL), before);
    }
}

// Without a display SDL falls back to a driver that shows nothing; the game
// would play unseen, holding the lock against the player's next launch.
TEST(WindowLifecycle, WithoutADisplayTheStartFailsAndSaysWhy) {
    // Unsetting all three leaves SDL no display to use; the old values are saved for restoring.
    const char *const names[] = {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"};
    std::vector<std::optional<std::string>> saved;
    for (const char *name : names) {
        const char *value = std::getenv(name);
        // std::optional tells a variable that was unset apart from one set to an empty string.
        saved.push_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
        unsetenv(name);
    }
    testing::internal::CaptureStderr();
    const int started = StartPlatform();
    const std::string said = testing::internal::GetCapturedStderr();
    // StartFailed is read before the variables are restored, so restoring them cannot change the
    // result.
    const bool failed = plat::StartFailed();
    // Only variables that were set are put back; those that were unset already stay unset.
    for (std::size_t i = 0; i < saved.size(); ++i) {
        if (saved[i]) {
            setenv(names[i], saved[i]->c_str(), 1);
        }
    }

    EXPECT_EQ(started, -1);
    EXPECT_TRUE(failed);
    EXPECT_EQ(said, "tavrelline: cannot start: no display (DISPLAY is not set)\n");
    EXPECT_NE(LastLogLine("start failed: no display"), "");
    EXPECT_EQ(PresentFrame(), -1);
    plat::CInstanceLock nextLaunch;
    // A failed start must not leave the instance lock held, or the next launch would be refused.
    EXPECT_TRUE(nextLaunch.Acquire() && nextLaunch.IsHeld()) << "the lock was kept";
    nextLaunch.Release();

    // With the display variables back, the platform starts normally again.
    ASSERT_EQ(StartPlatform(), 0) << "the driver asked for is kept";
    EXPECT_FALSE(plat::StartFailed());
    EndPlatform();
}

TEST(WindowLifecycle, UnusableSettingsAreRefusedAndTheOldOnesKept) {
    // A zero width, a huge height and a negative client size are each refused with -1 before the
    // start, and the 640 by 480 defaults stay.
    EXPECT_EQ(SetScreenMode(0, 480, 16, 60), -1);
    EXPECT_EQ(SetScreenMode(640, 100000, 16, 60), -1);
    EXPECT_EQ(SetWindowClientSize(-640, 480), -1);
    ASSERT_EQ(StartPlatform(), 0);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(plat::Window(), &width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    EndPlatform();
}

TEST(WindowLifecycle, AnotherClientSizeKeepsTheFrameSize) {
    // A client size set before the start sizes the window, but the back buffer stays 640 by 480,
    // so pixel (639, 479) can still be read.
    ASSERT_EQ(SetWindowClientSize(320, 240), 0);
    ASSERT_EQ(StartPlatform(), 0);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(plat::Window(), &width, &height);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 240);
    SDL_SetRenderDrawColor(plat::Renderer(), 255, 255, 255, 255);
    SDL_RenderClear(plat::Renderer());
    EXPECT_EQ(PresentFrame(), 0);
    EXPECT_EQ(plat::ReadBackBufferPixel(639, 479), 0xFFFFFFFFu) << "presenting kept the frame";
    EndPlatform();
    // The client size is set back so later tests in this process start at 640 by 480.
    SetWindowClientSize(640, 480);
}
