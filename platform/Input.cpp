// Placeholder until the input service lands.
#include "platform/Internal.h"
#include "platform/Platform.h"

#include <cstring>

namespace plat {
void InputStart() {}
void InputEnd() {}
void InputHandleEvent(const SDL_Event&) {}
} // namespace plat

// The -1 here makes UpdateKeyCounters report a failure.
int ReadAllKeys(char*) { return -1; }
int ReadMouseButtons() { return -1; }
int ReadMousePosition(int*, int*) { return -1; }
// With no pads counted, UpdatePadCounters reads none.
int CountPads() { return 0; }
int ReadPadState(int, PadState* state) {
    // Zeroes the state and sets each hat to all bits set before returning -1.
    if (state != nullptr) {
        std::memset(state, 0, sizeof(*state));
        for (auto& hat : state->hat) {
            hat = 0xFFFFFFFFu;
        }
    }
    return -1;
}
