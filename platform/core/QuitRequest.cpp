// The game loads all its pictures and sounds before its frame loop takes the
// first event off the queue, and a long load must not hold up a player who
// has asked to quit.
#include "platform/core/Core.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

namespace plat {

bool QuitRequested() {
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
