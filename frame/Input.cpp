/*
 * Samples each device once per call and feeds every key or button through Count, so each hold
 * counter grows by one per frame held and resets when released.
 */
#include "frame/Input.h"

#include <limits>

int gKeyCount[256] = {};
int gMouseCount[8] = {};
int gMouseX = 0;
int gMouseY = 0;
int gPadNum = 0;
PadState gPadState[4] = {};
int gPadButtonCount[4][32] = {};

namespace {

constexpr int kMaxPads = 4;
constexpr unsigned char kPadButtonDown = 0x80;

// A key held for over a year stays at the top of the range instead of
// wrapping round to a fresh press.
void Count(int &counter, bool down) {
    if (!down) {
        counter = 0;
    } else if (counter < std::numeric_limits<int>::max()) {
        ++counter;
    }
}

} // namespace

bool UpdateKeyCounters() {
    char keys[256] = {};
    const int result = ReadAllKeys(keys);
    for (int k = 0; k < 256; ++k) {
        Count(gKeyCount[k], keys[k] != 0);
    }
    return result == 0;
}

bool UpdateMouseCounters() {
    const int mask = ReadMouseButtons();
    for (int k = 0; k < 8; ++k) {
        Count(gMouseCount[k], (mask & (1 << k)) != 0);
    }
    const int result = ReadMousePosition(&gMouseX, &gMouseY);
    // A mask of -1 fails the update just as a failed position read does.
    return result == 0 && mask != -1;
}

bool UpdatePadCounters() {
    gPadNum = CountPads();
    // Platform pads are numbered from 1; at most four are read, stopping at gPadNum.
    for (int i = 0; i < kMaxPads && i != gPadNum; ++i) {
        const int result = ReadPadState(i + 1, &gPadState[i]);
        for (int j = 0; j < 32; ++j) {
            // A button counts as down only when its byte is exactly 0x80.
            Count(gPadButtonCount[i][j], gPadState[i].buttons[j] == kPadButtonDown);
        }
        // The failing pad's counters are already updated; the pads after it are left unread.
        if (result == -1) {
            return false;
        }
    }
    return true;
}
