// The window, the back buffer, frame presentation and the window's state.
#include "platform/Platform.h"
#include "platform/Testing.h"
#include "platform/core/Core.h"
#include "platform/video/FramePacer.h"
#include "platform/video/Video.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>

namespace plat {
namespace {

constexpr int kLargestScreen = 4096;

class CSdlPacerClock final : public IPacerClock {
public:
    std::uint64_t Now() override { return SDL_GetPerformanceCounter(); }
    std::uint64_t TicksPerSecond() override { return SDL_GetPerformanceFrequency(); }
    void Sleep(std::uint64_t ticks) override {
        const double seconds = static_cast<double>(ticks) / static_cast<double>(TicksPerSecond());
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }
    void Yield() override { std::this_thread::yield(); }
};

// What the game asks for before the start.
struct Settings {
    std::string caption;
    int screenWidth = 640;
    int screenHeight = 480;
    int refreshRate = 60;
    int clientWidth = 0; // 0: the screen size
    int clientHeight = 0;
    bool windowed = true;
};

struct WindowState {
    SDL_Window *window = nullptr;
    SDL_Renderer *renderer = nullptr;
    SDL_Texture *backBuffer = nullptr;
    bool running = false;
    bool closed = false;
    bool focused = true;
    bool minimised = false;
    bool paused = false;
    std::uint64_t frames = 0;
    std::uint64_t shown = 0; // frames, and repaints of a paused window
    // For the frame rate in the log: the time between presentations, less
    // the pauses of an inactive window.
    std::uint64_t lastFrameAt = 0;
    std::uint64_t pausedSinceLastFrame = 0;
    std::uint64_t pausedFrom = 0;
    std::uint64_t shownTicks = 0;
};

Settings gSettings;
WindowState gState;
CSdlPacerClock gClock;
CFramePacer gPacer(gClock, 60);

bool AskedForVideoDriver(const char *driver) {
    const char *asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    std::string_view list = asked != nullptr ? asked : "";
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        const std::string_view name = list.substr(0, comma);
        if (name.size() == std::strlen(driver) &&
            SDL_strncasecmp(name.data(), driver, name.size()) == 0) {
            return true;
        }
        list = comma == std::string_view::npos ? "" : list.substr(comma + 1);
    }
    return false;
}

// Without a display SDL quietly takes a driver that shows nothing: the game
// would play on, unseen, holding the lock against the player's next launch.
// Only a deliberate choice of such a driver, as the tests make, is kept.
bool HasDisplay(std::string &reason) {
    const char *driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr &&
        ((SDL_strcasecmp(driver, "offscreen") != 0 && SDL_strcasecmp(driver, "dummy") != 0) ||
         AskedForVideoDriver(driver))) {
        return true;
    }
    const char *display = std::getenv("DISPLAY");
    reason = display == nullptr || display[0] == '\0'
                 ? std::string("no display (DISPLAY is not set)")
                 : std::string("no display (DISPLAY=") + display + " cannot be reached)";
    return false;
}

std::string Failure(const char *what) { return std::string(what) + " (" + SDL_GetError() + ")"; }

bool SizeUsable(int width, int height) {
    return width > 0 && height > 0 && width <= kLargestScreen && height <= kLargestScreen;
}

bool OpenWindow(std::string &reason) {
    const std::string caption = ShiftJisToUtf8(gSettings.caption.c_str());
    const int width = gSettings.clientWidth > 0 ? gSettings.clientWidth : gSettings.screenWidth;
    const int height = gSettings.clientHeight > 0 ? gSettings.clientHeight : gSettings.screenHeight;
    const Uint32 flags = gSettings.windowed ? SDL_WINDOW_SHOWN : SDL_WINDOW_FULLSCREEN_DESKTOP;
    gState.window = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (gState.window == nullptr) {
        reason = Failure("no window");
        return false;
    }
    return true;
}

// Accelerated where the machine has it, the software renderer otherwise. No
// vsync: the pacer alone sets the rate.
bool OpenRenderer(std::string &reason) {
    gState.renderer = SDL_CreateRenderer(gState.window, -1,
                                         SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (gState.renderer == nullptr) {
        LogLine("no accelerated renderer (%s), using software", SDL_GetError());
        gState.renderer = SDL_CreateRenderer(gState.window, -1,
                                             SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (gState.renderer == nullptr) {
        reason = Failure("no renderer");
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(gState.renderer, &info);
    LogLine("renderer: %s", info.name != nullptr ? info.name : "?");
    // Any window size or a full screen shows the whole frame, letterboxed.
    SDL_RenderSetLogicalSize(gState.renderer, gSettings.screenWidth, gSettings.screenHeight);
    return true;
}

void ShowBackBuffer() {
    SDL_SetRenderTarget(gState.renderer, nullptr);
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(gState.renderer, &width, &height);
    // Only a window of another size than the frame has bars to blacken; a
    // clear costs a software renderer noticeable time every frame.
    if (width != gSettings.screenWidth || height != gSettings.screenHeight) {
        SDL_SetRenderDrawColor(gState.renderer, 0, 0, 0, 255);
        SDL_RenderClear(gState.renderer);
    }
    SDL_RenderCopy(gState.renderer, gState.backBuffer, nullptr, nullptr);
    SDL_RenderPresent(gState.renderer);
    SDL_SetRenderTarget(gState.renderer, gState.backBuffer);
    ++gState.shown;
}

bool OpenBackBuffer(std::string &reason) {
    gState.backBuffer =
        SDL_CreateTexture(gState.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                          gSettings.screenWidth, gSettings.screenHeight);
    if (gState.backBuffer == nullptr) {
        reason = Failure("no back buffer");
        return false;
    }
    SDL_SetTextureBlendMode(gState.backBuffer, SDL_BLENDMODE_NONE);
    SDL_SetRenderTarget(gState.renderer, gState.backBuffer);
    SDL_SetRenderDrawColor(gState.renderer, 0, 0, 0, 255);
    SDL_RenderClear(gState.renderer);
    // A renderer's first presentation can take several frames; done here, it
    // delays neither the game's first frames nor their schedule, and the new
    // window shows black rather than whatever its memory held.
    ShowBackBuffer();
    return true;
}

} // namespace

bool OpenVideo(std::string &reason) {
    const char *driver = SDL_GetCurrentVideoDriver();
    LogLine("start: video driver %s", driver != nullptr ? driver : "none");
    if (!HasDisplay(reason) || !OpenWindow(reason) || !OpenRenderer(reason) ||
        !OpenBackBuffer(reason)) {
        CloseVideo();
        return false;
    }
    gState.running = true;
    gPacer.SetRate(gSettings.refreshRate);
    return true;
}

void LogFrameRate() {
    // The last frame is counted as shown for one period, so that frames paced
    // exactly give exactly the rate asked for.
    double seconds = 0.0;
    if (gState.frames > 0) {
        const double perSecond = static_cast<double>(SDL_GetPerformanceFrequency());
        seconds = static_cast<double>(gState.shownTicks) / perSecond + 1.0 / gPacer.Rate();
    }
    const double rate = seconds > 0.0 ? static_cast<double>(gState.frames) / seconds : 0.0;
    LogLine("end: %llu frames in %.2f s (%.2f per second)",
            static_cast<unsigned long long>(gState.frames), seconds, rate);
}

void CloseVideo() {
    if (gState.backBuffer != nullptr) {
        SDL_DestroyTexture(gState.backBuffer);
    }
    if (gState.renderer != nullptr) {
        SDL_DestroyRenderer(gState.renderer);
    }
    if (gState.window != nullptr) {
        SDL_DestroyWindow(gState.window);
    }
    gState = WindowState{};
}

bool WindowClosed() { return gState.closed; }

void CloseWindow() { gState.closed = true; }

bool WindowActive() { return gState.focused && !gState.minimised; }

void HandleWindowEvent(const SDL_WindowEvent &event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
        gState.closed = true;
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        gState.focused = false;
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        gState.focused = true;
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        gState.minimised = true;
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
        gState.minimised = false;
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        // A running game repaints within a frame anyway; a paused one shows
        // its last frame again, without moving on.
        if (gState.paused) {
            ShowBackBuffer();
        }
        break;
    default:
        break;
    }
}

void PauseBegins() {
    LogLine("window inactive: paused");
    gState.paused = true;
    gState.pausedFrom = SDL_GetPerformanceCounter();
}

void PauseEnds() {
    gState.paused = false;
    gState.pausedSinceLastFrame += SDL_GetPerformanceCounter() - gState.pausedFrom;
    gPacer.Reanchor();
    LogLine("window %s", gState.closed ? "closed while paused" : "active again");
}

bool IsRunning() { return gState.running; }

bool MayLoad() {
    if (!gState.running || gState.closed) {
        return false;
    }
    if (!QuitRequested()) {
        return true;
    }
    // The request stays on the queue; marked as seen, it ends every load
    // left and the first presentation, without a frame shown.
    gState.closed = true;
    LogLine("asked to quit while loading: the loads left are skipped");
    return false;
}

SDL_Renderer *Renderer() { return gState.running ? gState.renderer : nullptr; }

SDL_Point FrameSize() { return {gSettings.screenWidth, gSettings.screenHeight}; }
SDL_Window *Window() { return gState.running ? gState.window : nullptr; }

Uint32 ReadBackBufferPixel(int x, int y) {
    if (!gState.running || x < 0 || y < 0 || x >= gSettings.screenWidth ||
        y >= gSettings.screenHeight) {
        return 0;
    }
    SDL_SetRenderTarget(gState.renderer, gState.backBuffer);
    const SDL_Rect rect{x, y, 1, 1};
    Uint32 pixel = 0;
    if (SDL_RenderReadPixels(gState.renderer, &rect, SDL_PIXELFORMAT_ARGB8888, &pixel,
                             sizeof(pixel)) != 0) {
        return 0;
    }
    return pixel;
}

std::uint64_t PresentedFrames() { return gState.frames; }

std::uint64_t ShownBackBuffers() { return gState.shown; }

std::uint64_t LastFrameTicks() { return gState.lastFrameAt; }

} // namespace plat

using namespace plat;

int SetWindowCaption(const char *caption) {
    if (gState.running) {
        return 0;
    }
    gSettings.caption = caption != nullptr ? caption : "";
    return 0;
}

int SetScreenMode(int width, int height, int, int refreshRate) {
    if (gState.running) {
        return 0;
    }
    if (!SizeUsable(width, height) || refreshRate < 0 || refreshRate > 1000) {
        return -1;
    }
    gSettings.screenWidth = width;
    gSettings.screenHeight = height;
    // 0 asks for no particular rate.
    gSettings.refreshRate = refreshRate > 0 ? refreshRate : 60;
    return 0;
}

int SetWindowClientSize(int width, int height) {
    if (gState.running) {
        return 0;
    }
    if (!SizeUsable(width, height)) {
        return -1;
    }
    gSettings.clientWidth = width;
    gSettings.clientHeight = height;
    return 0;
}

int ChangeWindowMode(int windowed) {
    if (gState.running) {
        return 0;
    }
    gSettings.windowed = windowed != 0;
    return 0;
}

int SelectDrawTarget(int target) {
    if (!gState.running || target != kDrawTargetBackBuffer) {
        return -1;
    }
    return SDL_SetRenderTarget(gState.renderer, gState.backBuffer) == 0 ? 0 : -1;
}

int PresentFrame() {
    if (!gState.running || gState.closed) {
        return -1;
    }
    gPacer.WaitForNextFrame();
    const std::uint64_t now = SDL_GetPerformanceCounter();
    if (gState.frames > 0) {
        const std::uint64_t since = now - gState.lastFrameAt;
        gState.shownTicks += since - std::min(since, gState.pausedSinceLastFrame);
    }
    gState.lastFrameAt = now;
    gState.pausedSinceLastFrame = 0;
    ShowBackBuffer();
    ++gState.frames;
    return 0;
}
