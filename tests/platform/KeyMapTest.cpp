#include "platform/input/KeyMap.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

namespace {

struct Key {
    SDL_Scancode sdl;
    int directInput;
};

TEST(KeyMap, GivesTheDirectInputCodeOfEachPlace) {
    const Key cases[] = {
        // The keys the game reads.
        {SDL_SCANCODE_ESCAPE, 1},
        {SDL_SCANCODE_I, 23},
        {SDL_SCANCODE_RETURN, 28},
        {SDL_SCANCODE_H, 35},
        {SDL_SCANCODE_M, 50},
        {SDL_SCANCODE_SPACE, 57},
        {SDL_SCANCODE_UP, 200},
        {SDL_SCANCODE_LEFT, 203},
        {SDL_SCANCODE_RIGHT, 205},
        {SDL_SCANCODE_DOWN, 208},
        {SDL_SCANCODE_DELETE, 211},
        // The ends of each row and block.
        {SDL_SCANCODE_1, 2},
        {SDL_SCANCODE_0, 11},
        {SDL_SCANCODE_BACKSPACE, 14},
        {SDL_SCANCODE_TAB, 15},
        {SDL_SCANCODE_Q, 16},
        {SDL_SCANCODE_RIGHTBRACKET, 27},
        {SDL_SCANCODE_A, 30},
        {SDL_SCANCODE_GRAVE, 41},
        {SDL_SCANCODE_Z, 44},
        {SDL_SCANCODE_SLASH, 53},
        {SDL_SCANCODE_F1, 59},
        {SDL_SCANCODE_F10, 68},
        {SDL_SCANCODE_F11, 87},
        {SDL_SCANCODE_F12, 88},
        {SDL_SCANCODE_INSERT, 210},
        {SDL_SCANCODE_HOME, 199},
        {SDL_SCANCODE_PAGEUP, 201},
        {SDL_SCANCODE_END, 207},
        {SDL_SCANCODE_PAGEDOWN, 209},
        // Modifiers: the right-hand ones are extended, but not right Shift.
        {SDL_SCANCODE_LCTRL, 29},
        {SDL_SCANCODE_RCTRL, 157},
        {SDL_SCANCODE_LSHIFT, 42},
        {SDL_SCANCODE_RSHIFT, 54},
        {SDL_SCANCODE_LALT, 56},
        {SDL_SCANCODE_RALT, 184},
        // Keypad, with its extended Enter and divide.
        {SDL_SCANCODE_KP_ENTER, 156},
        {SDL_SCANCODE_KP_DIVIDE, 181},
        {SDL_SCANCODE_KP_MULTIPLY, 55},
        {SDL_SCANCODE_KP_7, 71},
        {SDL_SCANCODE_KP_0, 82},
        {SDL_SCANCODE_KP_PERIOD, 83},
        {SDL_SCANCODE_NUMLOCKCLEAR, 69},
        // Keys without a code.
        {SDL_SCANCODE_UNKNOWN, 0},
        {SDL_SCANCODE_F24, 0},
        {static_cast<SDL_Scancode>(1000), 0},
        {SDL_NUM_SCANCODES, 0},
    };
    for (const Key &key : cases) {
        EXPECT_EQ(plat::DirectInputKeyCode(key.sdl), key.directInput)
            << "SDL scancode " << static_cast<int>(key.sdl);
    }
}

// A full-size PC keyboard, from A to the keypad's decimal point in SDL's
// numbering, has no key the game could not see.
TEST(KeyMap, EveryKeyOfAFullKeyboardHasACode) {
    for (int s = SDL_SCANCODE_A; s <= SDL_SCANCODE_KP_PERIOD; ++s) {
        EXPECT_NE(plat::DirectInputKeyCode(static_cast<SDL_Scancode>(s)), 0)
            << SDL_GetScancodeName(static_cast<SDL_Scancode>(s));
    }
}

// Two places sharing a code would make one key press another; only the
// names SDL gives the same physical key may share one.
TEST(KeyMap, NoTwoKeysShareACode) {
    std::map<int, std::vector<int>> placesOfCode;
    for (int s = 0; s < SDL_NUM_SCANCODES; ++s) {
        const int code = plat::DirectInputKeyCode(static_cast<SDL_Scancode>(s));
        if (code != 0) {
            placesOfCode[code].push_back(s);
        }
    }
    const std::set<std::vector<int>> sameKey = {
        {SDL_SCANCODE_BACKSLASH, SDL_SCANCODE_NONUSHASH},
        {SDL_SCANCODE_MUTE, SDL_SCANCODE_AUDIOMUTE},
    };
    for (const auto &[code, places] : placesOfCode) {
        if (places.size() > 1) {
            EXPECT_TRUE(sameKey.count(places) == 1) << "code " << code;
        }
    }
}

} // namespace
