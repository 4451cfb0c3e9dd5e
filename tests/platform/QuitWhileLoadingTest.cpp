#include "platform/Platform.h"
#include "platform/Testing.h"
#include "platform/video/Video.h"
#include "tests/platform/GameWindow.h"
#include "tests/platform/LogFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>

namespace {

constexpr const char *kQuitLine = "asked to quit while loading";

std::string GameFile(const char *relative) {
    return std::string(std::getenv("TAV_SOURCE_DIR")) + "/" + relative;
}

void PushEvent(Uint32 type, SDL_WindowEventID windowEvent = SDL_WINDOWEVENT_NONE) {
    SDL_Event event{};
    event.type = type;
    event.window.event = static_cast<Uint8>(windowEvent);
    event.window.windowID = SDL_GetWindowID(plat::Window());
    SDL_PushEvent(&event);
}

// One load of each kind, from the game's own files; the names of those that
// were not refused, as they all should be after a quit request.
std::string LoadsNotRefused() {
    std::string loaded;
    if (LoadImageFile(GameFile("image/title.png").c_str(), 0) != -1) {
        loaded += " picture";
    }
    int cells[2] = {0, 0};
    if (LoadImageCells(GameFile("image/hero_front.png").c_str(), 2, 2, 1, 64, 64, cells, 0) != -1 ||
        cells[0] != -1 || cells[1] != -1) {
        loaded += " strip";
    }
    if (CreateFontToHandle(nullptr, 28, 0, -1, -1, -1, 0, -1) != -1) {
        loaded += " font";
    }
    if (LoadSoundFile(GameFile("sounds/se/decision.ogg").c_str(), 3, -1) != -1) {
        loaded += " sound";
    }
    return loaded;
}

} // namespace

// SDL turns SIGINT and SIGTERM into a quit request only as its events are
// pumped, and the frame loop starts only after the loads: each way of asking
// must still skip the loads left and end the game at its first presentation.
TEST(QuitWhileLoading, EachRequestSkipsTheLoadsLeftAndEndsTheFirstPresentation) {
    const struct {
        const char *what;
        void (*ask)();
    } requests[] = {
        {"a quit event", [] { PushEvent(SDL_QUIT); }},
        {"the window closed", [] { PushEvent(SDL_WINDOWEVENT, SDL_WINDOWEVENT_CLOSE); }},
        {"SIGTERM", [] { std::raise(SIGTERM); }},
        {"SIGINT", [] { std::raise(SIGINT); }},
        {"SIGHUP", [] { std::raise(SIGHUP); }},
    };
    for (const auto &request : requests) {
        SCOPED_TRACE(request.what);
        ASSERT_TRUE(StartGameWindow());
        const int saidBefore = CountLogLines(kQuitLine);
        request.ask();
        EXPECT_EQ(LoadsNotRefused(), "");
        EXPECT_EQ(PresentFrame(), -1);
        EXPECT_EQ(PumpWindowMessages(), -1);
        EXPECT_EQ(plat::PresentedFrames(), 0u) << "a frame was shown";
        EXPECT_EQ(CountLogLines(kQuitLine), saidBefore + 1) << "said once, however many loads";
        EndPlatform();
    }
}

// The loads look for a quit request without taking anything off the queue:
// a key pressed while the game loads still reaches it.
TEST(QuitWhileLoading, WithoutARequestTheLoadsLeaveEveryEventToTheFrameLoop) {
    ASSERT_TRUE(StartGameWindow());
    SDL_Event press{};
    press.type = SDL_KEYDOWN;
    press.key.windowID = SDL_GetWindowID(plat::Window());
    press.key.state = SDL_PRESSED;
    press.key.keysym.scancode = SDL_SCANCODE_RETURN;
    SDL_PushEvent(&press);
    PushEvent(SDL_WINDOWEVENT, SDL_WINDOWEVENT_EXPOSED);
    const int saidBefore = CountLogLines(kQuitLine);

    EXPECT_GT(LoadImageFile(GameFile("image/title.png").c_str(), 0), 0);
    EXPECT_GT(LoadSoundFile(GameFile("sounds/se/decision.ogg").c_str(), 3, -1), 0);
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_KEYDOWN), 1);
    ASSERT_EQ(PresentFrame(), 0);
    ASSERT_EQ(PumpWindowMessages(), 0);
    char keys[256] = {};
    ASSERT_EQ(ReadAllKeys(keys), 0);
    EXPECT_EQ(keys[28], 1) << "Enter, pressed while loading, was lost";
    EXPECT_EQ(CountLogLines(kQuitLine), saidBefore);
    EndPlatform();
}
