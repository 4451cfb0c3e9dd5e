// Keys, mouse and pads fed through SDL's own event queue and virtual
// joysticks, read back the way the game reads them.
#include "platform/Platform.h"
#include "platform/video/Video.h"
#include "tests/platform/GameWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// ASSERT_EQ inside a void helper only returns from the helper, so a failed push is reported but
// the calling test keeps running; SDL_PushEvent gives 1 when the event was queued.
void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

// The keycode defaults to unknown so that only the scancode, the key's place, can decide what the
// game reads; repeat marks an auto-repeated press.
void PushKey(Uint32 type, SDL_Scancode scancode, SDL_Keycode keycode = SDLK_UNKNOWN,
             Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.windowID = SDL_GetWindowID(plat::Window());
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = keycode;
    Push(event);
}

void PushWindowEvent(SDL_WindowEventID id) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = static_cast<Uint8>(id);
    event.window.windowID = SDL_GetWindowID(plat::Window());
    Push(event);
}

// The position travels with the button event itself, in window coordinates, so one pump updates
// both buttons and position.
void PushMouseButton(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.windowID = SDL_GetWindowID(plat::Window());
    event.button.button = button;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    Push(event);
}

// The buffer starts as all 7s, so any byte ReadAllKeys leaves unwritten fails the 0-or-1 check;
// the codes come back in ascending order, e.g. Space and Up held give {57, 200}.
std::vector<int> KeysDown() {
    char keys[256];
    std::memset(keys, 7, sizeof(keys));
    EXPECT_EQ(ReadAllKeys(keys), 0);
    std::vector<int> down;
    for (int k = 0; k < 256; ++k) {
        EXPECT_TRUE(keys[k] == 0 || keys[k] == 1) << "byte " << k << " is " << int{keys[k]};
        if (keys[k] == 1) {
            down.push_back(k);
        }
    }
    return down;
}

class InputTest : public testing::Test {
protected:
    // Each test gets a fresh window, pumped once before any of its own events are pushed; TearDown
    // ends the platform again.
    void SetUp() override {
        ASSERT_TRUE(StartGameWindow());
        ASSERT_EQ(PumpWindowMessages(), 0);
    }
    void TearDown() override { EndPlatform(); }
};

// Each key is pushed but reads as up until PumpWindowMessages runs, so ReadAllKeys reports the
// state captured at the last pump, not SDL's queue.
TEST_F(InputTest, KeysReadByTheirDirectInputCodesAsOfTheLastPump) {
    struct Press {
        SDL_Scancode sdl;
        int code;
    };
    const Press presses[] = {
        {SDL_SCANCODE_ESCAPE, 1}, {SDL_SCANCODE_I, 23},          {SDL_SCANCODE_RETURN, 28},
        {SDL_SCANCODE_H, 35},     {SDL_SCANCODE_M, 50},          {SDL_SCANCODE_SPACE, 57},
        {SDL_SCANCODE_UP, 200},   {SDL_SCANCODE_LEFT, 203},      {SDL_SCANCODE_RIGHT, 205},
        {SDL_SCANCODE_DOWN, 208}, {SDL_SCANCODE_DELETE, 211},    {SDL_SCANCODE_KP_ENTER, 156},
        {SDL_SCANCODE_F12, 88},   {SDL_SCANCODE_KP_DIVIDE, 181},
    };
    for (const Press &press : presses) {
        PushKey(SDL_KEYDOWN, press.sdl);
        EXPECT_TRUE(KeysDown().empty()) << "seen before the pump: " << press.code;
        ASSERT_EQ(PumpWindowMessages(), 0);
        EXPECT_EQ(KeysDown(), std::vector<int>{press.code});
        PushKey(SDL_KEYUP, press.sdl);
        ASSERT_EQ(PumpWindowMessages(), 0);
        EXPECT_TRUE(KeysDown().empty()) << press.code;
    }
}

// All four events are handled in one pump, so Left goes down and up inside it and only Space (57)
// and Up (200) are left down.
TEST_F(InputTest, KeysHeldTogetherAreAllDown) {
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_UP);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_LEFT);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_SPACE);
    PushKey(SDL_KEYUP, SDL_SCANCODE_LEFT);
    ASSERT_EQ(PumpWindowMessages(), 0);
    EXPECT_EQ(KeysDown(), (std::vector<int>{57, 200}));
}

// On an AZERTY keyboard the key right of Tab carries an A; the game still
// sees the key at Q's place.
TEST_F(InputTest, KeysGoByPlaceNotByLetter) {
    // Scancode Q carries keycode 'a', yet the read code is 16, the code of Q's place.
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_Q, SDLK_a);
    ASSERT_EQ(PumpWindowMessages(), 0);
    EXPECT_EQ(KeysDown(), std::vector<int>{16});
}

TEST_F(InputTest, LosingTheFocusReleasesEveryKeyAndRepeatsDoNotPressAgain) {
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_UP);
    PushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5);
    ASSERT_EQ(PumpWindowMessages(), 0);
    ASSERT_EQ(KeysDown(), std::vector<int>{200});

    // Focus is lost and gained within the same pump, and no key-up or button-up is ever sent, yet
    // Up and the left button must both read as released.
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    ASSERT_EQ(PumpWindowMessages(), 0);
    EXPECT_TRUE(KeysDown().empty());
    EXPECT_EQ(ReadMouseButtons(), 0);

    // A key-down with repeat 1 for the key still held must not press it again; only the fresh
    // press with repeat 0 that follows does.
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_UP, SDLK_UNKNOWN, 1);
    ASSERT_EQ(PumpWindowMessages(), 0);
    EXPECT_TRUE(KeysDown().empty());

    PushKey(SDL_KEYDOWN, SDL_SCANCODE_UP);
    ASSERT_EQ(PumpWindowMessages(), 0);
    EXPECT_EQ(KeysDown(), std::vector<int>{200});
}

TEST_F(InputTest, TextInputIsOffSoNoInputMethodTakesKeys) {
    EXPECT_EQ(SDL_IsTextInputActive(), SDL_FALSE);
}

TEST_F(InputTest, MouseButtonsAsBitsAndPositionInTheWindow) {
    struct Button {
        Uint8 sdl;
        int bit;
    };
    // Each SDL button sets bit (button − 1): buttons 1 to 5 give 0x01 to 0x10, and button 8 gives
    // 0x80, the top bit of the mask.
    const Button buttons[] = {
        {SDL_BUTTON_LEFT, 0x01}, {SDL_BUTTON_RIGHT, 0x02}, {SDL_BUTTON_MIDDLE, 0x04},
        {SDL_BUTTON_X1, 0x08},   {SDL_BUTTON_X2, 0x10},    {8, 0x80},
    };
    int x = -1;
    int y = -1;
    for (const Button &button : buttons) {
        // Using x = 100 + button number gives every press its own position, so each reading proves
        // it came from that press.
        PushMouseButton(SDL_MOUSEBUTTONDOWN, button.sdl, 100 + button.sdl, 200);
        ASSERT_EQ(PumpWindowMessages(), 0);
        EXPECT_EQ(ReadMouseButtons(), button.bit) << int{button.sdl};
        ASSERT_EQ(ReadMousePosition(&x, &y), 0);
        EXPECT_EQ(x, 100 + button.sdl);
        EXPECT_EQ(y, 200);
        PushMouseButton(SDL_MOUSEBUTTONUP, button.sdl, 100, 200);
        ASSERT_EQ(PumpWindowMessages(), 0);
        EXPECT_EQ(ReadMouseButtons(), 0) << int{button.sdl};
    }

    // Left and right together read 0x03; button 9 would need a ninth bit and adds nothing; the
    // motion event alone sets the final position of (639, 479).
    PushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1);
    PushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 1);
    PushMouseButton(SDL_MOUSEBUTTONDOWN, 9, 1, 1); // beyond the mask's eight bits
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = SDL_GetWindowID(plat::Window());
    motion.motion.x = 639;
    motion.motion.y = 479;
    Push(motion);
    ASSERT_EQ(PumpWindowMessages(), 0);
    EXPECT_EQ(ReadMouseButtons(), 0x03);
    ASSERT_EQ(ReadMousePosition(&x, &y), 0);
    EXPECT_EQ(x, 639);
    EXPECT_EQ(y, 479);
}

// A virtual pad with every axis, two hats and more buttons than the record
// holds.
class Pad {
public:
    // Attaches a virtual game-controller pad with 8 axes, 40 buttons and 2 hats, then opens it;
    // failures are reported as non-fatal so the test goes on.
    Pad() {
        mDevice = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 8, 40, 2);
        EXPECT_GE(mDevice, 0) << SDL_GetError();
        mJoystick = SDL_JoystickOpen(mDevice);
        EXPECT_NE(mJoystick, nullptr) << SDL_GetError();
    }
    ~Pad() { Detach(); }
    Pad(const Pad &) = delete;
    Pad &operator=(const Pad &) = delete;

    // Both accessors hand out the raw joystick; the Pad keeps ownership and closes it itself.
    SDL_Joystick *operator->() const { return mJoystick; }
    SDL_Joystick *Get() const { return mJoystick; }
    // The device is found again by instance ID rather than by mDevice, because device indices
    // shift as other pads detach. A second call, including the one from the destructor, does
    // nothing once mJoystick is null.
    void Detach() {
        if (mJoystick != nullptr) {
            const SDL_JoystickID id = SDL_JoystickInstanceID(mJoystick);
            SDL_JoystickClose(mJoystick);
            mJoystick = nullptr;
            for (int device = 0; device < SDL_NumJoysticks(); ++device) {
                if (SDL_JoystickGetDeviceInstanceID(device) == id) {
                    SDL_JoystickDetachVirtual(device);
                }
            }
        }
    }

private:
    int mDevice = -1;
    SDL_Joystick *mJoystick = nullptr;
};

// Every byte is 0x5A, so any field ReadPadState leaves unwritten shows up as a wrong value.
PadState Garbage() {
    PadState state;
    std::memset(&state, 0x5A, sizeof(state));
    return state;
}

// On failure the whole record, padding included since memcmp covers every byte, must be zeroed,
// except that every hat entry reads 0xFFFFFFFF, the centred value.
void ExpectNoPad(int code) {
    PadState state = Garbage();
    EXPECT_EQ(ReadPadState(code, &state), -1) << code;
    PadState cleared;
    std::memset(&cleared, 0, sizeof(cleared));
    std::fill(std::begin(cleared.hat), std::end(cleared.hat), 0xFFFFFFFFu);
    EXPECT_EQ(std::memcmp(&state, &cleared, sizeof(state)), 0) << code;
}

// Code 1 is the first pad. Axes 0 to 5 land unscaled in x, y, z, rx, ry and rz, and axes 6 and 7
// in the two sliders. Pressed buttons read 0x80, and right-up on hat 0 reads 4500.
TEST_F(InputTest, PadStateFillsTheRecord) {
    Pad pad;
    ASSERT_EQ(PumpWindowMessages(), 0);
    ASSERT_EQ(CountPads(), 1);

    const Sint16 axes[8] = {12345, -32768, 32767, 1, -1, 200, -500, 7};
    for (int i = 0; i < 8; ++i) {
        SDL_JoystickSetVirtualAxis(pad.Get(), i, axes[i]);
    }
    SDL_JoystickSetVirtualButton(pad.Get(), 0, SDL_PRESSED);
    SDL_JoystickSetVirtualButton(pad.Get(), 31, SDL_PRESSED);
    SDL_JoystickSetVirtualButton(pad.Get(), 35, SDL_PRESSED); // beyond the record
    SDL_JoystickSetVirtualHat(pad.Get(), 0, SDL_HAT_RIGHTUP);
    ASSERT_EQ(PumpWindowMessages(), 0);

    PadState state = Garbage();
    ASSERT_EQ(ReadPadState(1, &state), 0);
    EXPECT_EQ(state.x, 12345);
    EXPECT_EQ(state.y, -32768);
    EXPECT_EQ(state.z, 32767);
    EXPECT_EQ(state.rx, 1);
    EXPECT_EQ(state.ry, -1);
    EXPECT_EQ(state.rz, 200);
    EXPECT_EQ(state.slider[0], -500);
    EXPECT_EQ(state.slider[1], 7);
    EXPECT_EQ(state.hat[0], 4500u);
    // Hat 1 exists but is centred, and hats 2 and 3 are not on the pad; all three read 0xFFFFFFFF.
    for (int h = 1; h < 4; ++h) {
        EXPECT_EQ(state.hat[h], 0xFFFFFFFFu) << "hat " << h;
    }
    for (int b = 0; b < 32; ++b) {
        EXPECT_EQ(state.buttons[b], (b == 0 || b == 31) ? 0x80 : 0) << "button " << b;
    }
}

TEST_F(InputTest, HatsGiveBearingsInHundredthsOfADegree) {
    Pad pad;
    ASSERT_EQ(PumpWindowMessages(), 0);
    struct Hat {
        Uint8 sdl;
        std::uint32_t bearing;
    };
    // Bearings run clockwise from up in steps of 4500, e.g. left is 27000, or 270 degrees; centred
    // reads 0xFFFFFFFF.
    const Hat hats[] = {
        {SDL_HAT_CENTERED, 0xFFFFFFFFu}, {SDL_HAT_UP, 0},
        {SDL_HAT_RIGHTUP, 4500},         {SDL_HAT_RIGHT, 9000},
        {SDL_HAT_RIGHTDOWN, 13500},      {SDL_HAT_DOWN, 18000},
        {SDL_HAT_LEFTDOWN, 22500},       {SDL_HAT_LEFT, 27000},
        {SDL_HAT_LEFTUP, 31500},
    };
    for (const Hat &hat : hats) {
        SDL_JoystickSetVirtualHat(pad.Get(), 1, hat.sdl);
        ASSERT_EQ(PumpWindowMessages(), 0);
        // A fresh garbage record each round keeps the previous bearing from passing by accident.
        PadState state = Garbage();
        ASSERT_EQ(ReadPadState(1, &state), 0);
        EXPECT_EQ(state.hat[1], hat.bearing) << int{hat.sdl};
    }
}

// With no pad, codes 1, 0, −1 and 5 all fail. With one pad, 0 is below the first code, 2 and 4 are
// empty places and 5 is past four. A null record fails even for a valid code.
TEST_F(InputTest, CodesAddressingNoPadClearTheRecord) {
    for (int code : {1, 0, -1, 5}) {
        ExpectNoPad(code);
    }
    Pad pad;
    ASSERT_EQ(PumpWindowMessages(), 0);
    for (int code : {0, 2, 4, 5}) {
        ExpectNoPad(code);
    }
    EXPECT_EQ(ReadPadState(1, nullptr), -1);
}

// At most four pads, in the order they came; when one goes, those behind it
// move up and a waiting fifth takes the last place.
TEST_F(InputTest, FourPadsInTheOrderTheyWereAttached) {
    // Pad i sets its x axis to 100 × (i + 1), so each reading names the pad it came from.
    std::vector<std::unique_ptr<Pad>> pads;
    for (int i = 0; i < 5; ++i) {
        pads.push_back(std::make_unique<Pad>());
        SDL_JoystickSetVirtualAxis(pads.back()->Get(), 0, static_cast<Sint16>(100 * (i + 1)));
    }
    ASSERT_EQ(PumpWindowMessages(), 0);
    EXPECT_EQ(CountPads(), 4);
    auto padXs = [] {
        std::vector<int> xs;
        for (int code = 1; code <= CountPads(); ++code) {
            PadState state = Garbage();
            EXPECT_EQ(ReadPadState(code, &state), 0);
            xs.push_back(state.x);
        }
        return xs;
    };
    EXPECT_EQ(padXs(), (std::vector<int>{100, 200, 300, 400}));

    // Detaching the second pad moves the pads behind it up, and the fifth, counted until now,
    // fills code 4.
    pads[1]->Detach();
    ASSERT_EQ(PumpWindowMessages(), 0);
    EXPECT_EQ(padXs(), (std::vector<int>{100, 300, 400, 500}));

    // After the first pad goes, only three remain, so code 4 now behaves like a missing pad.
    pads[0]->Detach();
    ASSERT_EQ(PumpWindowMessages(), 0);
    EXPECT_EQ(padXs(), (std::vector<int>{300, 400, 500}));
    ExpectNoPad(4);
}

// This test has no fixture, so no window is started: every read returns −1 and leaves its buffers
// at 7, while CountPads reports 0 and a pad read still clears the record.
TEST(InputNotRunning, FailsWithoutEffect) {
    char keys[256];
    std::memset(keys, 7, sizeof(keys));
    EXPECT_EQ(ReadAllKeys(keys), -1);
    EXPECT_TRUE(std::all_of(std::begin(keys), std::end(keys), [](char k) { return k == 7; }));
    EXPECT_EQ(ReadMouseButtons(), -1);
    int x = 7;
    int y = 7;
    EXPECT_EQ(ReadMousePosition(&x, &y), -1);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 7);
    EXPECT_EQ(CountPads(), 0);
    ExpectNoPad(1);
}

} // namespace
