// Requests to quit that come from outside the frame loop: SDL turns SIGINT
// and SIGTERM into a quit event, and a closed terminal's SIGHUP gets the same
// here, so the game still ends through its own loop. The game loads all its
// pictures and sounds before its frame loop takes the first event off the
// queue, and a long load must not hold up a player who has asked to quit.
#include "platform/core/Core.h"

#include <SDL.h>

#include <algorithm>
#include <csignal>
#include <vector>

namespace plat {
namespace {

volatile std::sig_atomic_t gHangUp = 0;
bool gCatchingHangUp = false;
struct sigaction gOldHangUp {};

void OnHangUp(int) { gHangUp = 1; }

} // namespace

void CatchHangUp() {
    struct sigaction old {};
    // Ignored (nohup) or handled by someone else: left as it is.
    if (sigaction(SIGHUP, nullptr, &old) != 0 || (old.sa_flags & SA_SIGINFO) != 0 ||
        old.sa_handler != SIG_DFL) {
        return;
    }
    struct sigaction hangUp {};
    hangUp.sa_handler = OnHangUp;
    sigemptyset(&hangUp.sa_mask);
    if (sigaction(SIGHUP, &hangUp, nullptr) == 0) {
        gOldHangUp = old;
        gCatchingHangUp = true;
    }
}

void ReleaseHangUp() {
    if (gCatchingHangUp) {
        sigaction(SIGHUP, &gOldHangUp, nullptr);
        gCatchingHangUp = false;
    }
    gHangUp = 0;
}

void QuitIfHungUp() {
    if (gHangUp != 0) {
        gHangUp = 0;
        LogLine("the terminal hung up: ending");
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
}

bool QuitRequested() {
    QuitIfHungUp();
    // SDL's SIGINT and SIGTERM handlers only note the signal; pumping turns
    // it into a quit event.
    SDL_PumpEvents();
    if (SDL_HasEvent(SDL_QUIT)) {
        return true;
    }
    const int count = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
    if (count <= 0) {
        return false;
    }
    // Peeked, not taken: the frame loop still sees every event, in order.
    std::vector<SDL_Event> events(static_cast<std::size_t>(count));
    const int seen =
        SDL_PeepEvents(events.data(), count, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
    return std::any_of(events.begin(), events.begin() + std::max(seen, 0),
                       [](const SDL_Event &e) { return e.window.event == SDL_WINDOWEVENT_CLOSE; });
}

} // namespace plat
