// How long the game takes from its start to the first drawn frame on the
// screen: the window and services, every picture, the font and every sound,
// the title scene, and the frame loop until the title has been presented.
// Run from the repository root, with SDL_VIDEODRIVER=offscreen.
#include "frame/Assets.h"
#include "frame/CSceneMgr.h"
#include "frame/Input.h"
#include "frame/Scores.h"
#include "platform/Platform.h"
#include "tests/platform/GameWindow.h"
#include "tests/support/SceneMgrProbe.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// SDL's counter, not <chrono>: the game's code page would not hold the micro
// sign that <chrono> spells its units with.
double Seconds(Uint64 from, Uint64 to) {
    return static_cast<double>(to - from) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// One pass of the frame loop, as the game runs it.
bool RunFrame(CSceneMgr &scenes) {
    if (PresentFrame() != 0 || PumpWindowMessages() != 0 || ClearFrame(nullptr) != 0 ||
        !UpdateKeyCounters() || !UpdateMouseCounters() || !UpdatePadCounters()) {
        return false;
    }
    scenes.Update();
    scenes.Draw();
    return true;
}

void BM_StartUpToTheFirstFrame(benchmark::State &state) {
    double platformMs = 0.0;
    double assetsMs = 0.0;
    for (auto _ : state) {
        const Uint64 start = SDL_GetPerformanceCounter();
        if (!StartGameWindow()) {
            state.SkipWithError("the platform does not start (is SDL_VIDEODRIVER=offscreen set?)");
            return;
        }
        const Uint64 started = SDL_GetPerformanceCounter();
        LoadAssets();
        const Uint64 loaded = SDL_GetPerformanceCounter();
        gHardMode = false;
        auto scenes = std::make_unique<CSceneMgr>();
        // The first pass presents the empty back buffer and draws the title;
        // the second presents it.
        const bool shown = RunFrame(*scenes) && PresentFrame() == 0;
        const Uint64 firstFrame = SDL_GetPerformanceCounter();

        EndPlatform();
        // The manager leaves its scene to the end of the program; here it
        // goes once the platform has ended, as it would at exit.
        delete &CSceneMgrProbe::Current(*scenes);
        if (!shown || gImgTitle <= 0 || gBgmTitle <= 0) {
            state.SkipWithError("the title did not load or show: run from the repository root");
            return;
        }
        state.SetIterationTime(Seconds(start, firstFrame));
        platformMs += 1000.0 * Seconds(start, started);
        assetsMs += 1000.0 * Seconds(started, loaded);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["platform_ms"] = platformMs / runs;
    state.counters["assets_ms"] = assetsMs / runs;
}
BENCHMARK(BM_StartUpToTheFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
