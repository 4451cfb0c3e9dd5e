// The cheapest honest frame loop: a 640x480 window cleared to black and
// presented 60 times a second, nothing else. The end-to-end suite measures its
// CPU use next to the game's, in the same X server, so that the game's own cost
// can be told apart from what SDL and the X server cost anyway.
//
// Usage: bare_sdl_loop [seconds]   (default 5; also ends when the window closes)
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kRate = 60;

bool WindowClosed() {
    SDL_Event event;
    bool closed = false;
    while (SDL_PollEvent(&event) != 0) {
        closed = closed || event.type == SDL_QUIT;
    }
    return closed;
}

// Absolute deadlines, as a paced game would keep, so the rate does not drift.
long RunFrames(SDL_Renderer *renderer, double seconds) {
    const Clock::time_point start = Clock::now();
    const auto period = std::chrono::duration<double>(1.0 / kRate);
    const auto length = std::chrono::duration<double>(seconds);
    long frames = 0;
    while (Clock::now() - start < length && !WindowClosed()) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        ++frames;
        std::this_thread::sleep_until(start +
                                      std::chrono::duration_cast<Clock::duration>(period * frames));
    }
    return frames;
}

} // namespace

int main(int argc, char **argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 5.0;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "no video: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window *window =
        SDL_CreateWindow("bare SDL loop", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth,
                         kHeight, SDL_WINDOW_SHOWN);
    SDL_Renderer *renderer =
        window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (renderer == nullptr && window != nullptr) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer == nullptr) {
        std::fprintf(stderr, "no window or renderer: %s\n", SDL_GetError());
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
        SDL_Quit();
        return 1;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    const long frames = RunFrames(renderer, seconds);
    std::printf("renderer %s, %ld frames\n", info.name != nullptr ? info.name : "?", frames);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
