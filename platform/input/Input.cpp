// Keyboard, mouse and pads. Keys and mouse buttons are kept from the events
// that PumpWindowMessages hands over, so the game sees the state as of its
// last pump, and a test can press keys by pushing events.
#include "platform/input/Input.h"
#include "platform/Platform.h"
#include "platform/core/Core.h"
#include "platform/input/KeyMap.h"
#include "platform/video/Video.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace plat {
namespace {

constexpr int kMaxPads = 4;
constexpr int kKeyCount = 256;
constexpr int kPadButtons = 32;
constexpr std::uint32_t kHatCentred = 0xFFFFFFFFu;

struct InputState {
    bool started = false;
    bool padsAvailable = false;
    Uint8 keys[kKeyCount] = {};
    int mouseButtons = 0;
    int mouseX = 0;
    int mouseY = 0;
    SDL_Joystick *pads[kMaxPads] = {}; // in the order they were attached
    int padCount = 0;
};

InputState gInput;

bool Running() { return gInput.started && IsRunning(); }

void SetKey(SDL_Scancode scancode, Uint8 down) {
    if (const int code = DirectInputKeyCode(scancode)) {
        gInput.keys[code] = down;
    }
}

// Bit 0 left, 1 right, 2 middle, then the further buttons in SDL's order.
int MouseBit(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return 1 << 0;
    case SDL_BUTTON_RIGHT:
        return 1 << 1;
    case SDL_BUTTON_MIDDLE:
        return 1 << 2;
    default:
        return button >= SDL_BUTTON_X1 && button <= 8 ? 1 << (button - 1) : 0;
    }
}

bool PadIsOpen(SDL_JoystickID id) {
    for (int i = 0; i < gInput.padCount; ++i) {
        if (SDL_JoystickInstanceID(gInput.pads[i]) == id) {
            return true;
        }
    }
    return false;
}

// Opens attached devices into the free pad slots, oldest device first.
void FillPadSlots() {
    const int devices = SDL_NumJoysticks();
    for (int device = 0; device < devices && gInput.padCount < kMaxPads; ++device) {
        if (PadIsOpen(SDL_JoystickGetDeviceInstanceID(device))) {
            continue;
        }
        if (SDL_Joystick *pad = SDL_JoystickOpen(device)) {
            gInput.pads[gInput.padCount++] = pad;
        } else {
            LogLine("pad %d could not be opened (%s)", device, SDL_GetError());
        }
    }
}

// The pads behind the removed one move up, keeping their order.
void RemovePad(SDL_JoystickID id) {
    for (int i = 0; i < gInput.padCount; ++i) {
        if (SDL_JoystickInstanceID(gInput.pads[i]) == id) {
            SDL_JoystickClose(gInput.pads[i]);
            std::copy(gInput.pads + i + 1, gInput.pads + gInput.padCount, gInput.pads + i);
            gInput.pads[--gInput.padCount] = nullptr;
            break;
        }
    }
    FillPadSlots();
}

// A hat as a compass bearing in hundredths of a degree, clockwise from up.
std::uint32_t HatBearing(Uint8 hat) {
    switch (hat) {
    case SDL_HAT_UP:
        return 0;
    case SDL_HAT_RIGHTUP:
        return 4500;
    case SDL_HAT_RIGHT:
        return 9000;
    case SDL_HAT_RIGHTDOWN:
        return 13500;
    case SDL_HAT_DOWN:
        return 18000;
    case SDL_HAT_LEFTDOWN:
        return 22500;
    case SDL_HAT_LEFT:
        return 27000;
    case SDL_HAT_LEFTUP:
        return 31500;
    default:
        return kHatCentred;
    }
}

void ClearPadState(PadState &state) {
    std::memset(&state, 0, sizeof(state));
    std::fill(std::begin(state.hat), std::end(state.hat), kHatCentred);
}

void FillPadState(SDL_Joystick *pad, PadState &state) {
    ClearPadState(state);
    std::int32_t *const axes[] = {&state.x,  &state.y,  &state.z,         &state.rx,
                                  &state.ry, &state.rz, &state.slider[0], &state.slider[1]};
    const int axisCount = std::min<int>(SDL_JoystickNumAxes(pad), std::size(axes));
    for (int i = 0; i < axisCount; ++i) {
        *axes[i] = SDL_JoystickGetAxis(pad, i);
    }
    const int hatCount = std::min<int>(SDL_JoystickNumHats(pad), std::size(state.hat));
    for (int i = 0; i < hatCount; ++i) {
        state.hat[i] = HatBearing(SDL_JoystickGetHat(pad, i));
    }
    const int buttonCount = std::min(SDL_JoystickNumButtons(pad), kPadButtons);
    for (int i = 0; i < buttonCount; ++i) {
        state.buttons[i] = SDL_JoystickGetButton(pad, i) != 0 ? 0x80 : 0;
    }
}

void ForgetKeysOnFocusLoss(const SDL_WindowEvent &event) {
    // Releases that happen while another window has the focus never reach
    // us; forgetting what was down keeps a key from sticking.
    if (event.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        std::fill(std::begin(gInput.keys), std::end(gInput.keys), Uint8{0});
        gInput.mouseButtons = 0;
    }
}

} // namespace

void InputStart() {
    if (gInput.started) {
        return;
    }
    gInput = InputState{};
    gInput.started = true;
    // An input method would take key presses for composing text.
    SDL_StopTextInput();
    // SDL would drop pad input whenever no window of ours holds the keyboard
    // focus, which some window managers and headless displays never give;
    // the game pauses itself while inactive, so no second gate is needed.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
        LogLine("pads unavailable (%s)", SDL_GetError());
        return;
    }
    gInput.padsAvailable = true;
    FillPadSlots();
}

void InputEnd() {
    if (!gInput.started) {
        return;
    }
    for (int i = 0; i < gInput.padCount; ++i) {
        SDL_JoystickClose(gInput.pads[i]);
    }
    if (gInput.padsAvailable) {
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
    gInput = InputState{};
}

void InputHandleEvent(const SDL_Event &event) {
    if (!gInput.started) {
        return;
    }
    switch (event.type) {
    case SDL_KEYDOWN:
        if (event.key.repeat == 0) {
            SetKey(event.key.keysym.scancode, 1);
        }
        break;
    case SDL_KEYUP:
        SetKey(event.key.keysym.scancode, 0);
        break;
    case SDL_MOUSEMOTION:
        gInput.mouseX = event.motion.x;
        gInput.mouseY = event.motion.y;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        gInput.mouseX = event.button.x;
        gInput.mouseY = event.button.y;
        if (event.type == SDL_MOUSEBUTTONDOWN) {
            gInput.mouseButtons |= MouseBit(event.button.button);
        } else {
            gInput.mouseButtons &= ~MouseBit(event.button.button);
        }
        break;
    case SDL_WINDOWEVENT:
        ForgetKeysOnFocusLoss(event.window);
        break;
    case SDL_JOYDEVICEADDED:
        if (gInput.padsAvailable) {
            FillPadSlots();
        }
        break;
    case SDL_JOYDEVICEREMOVED:
        if (gInput.padsAvailable) {
            RemovePad(event.jdevice.which);
        }
        break;
    default:
        break;
    }
}

} // namespace plat

using namespace plat;

int ReadAllKeys(char *keys) {
    if (keys == nullptr || !Running()) {
        return -1;
    }
    std::memcpy(keys, gInput.keys, kKeyCount);
    return 0;
}

int ReadMouseButtons() { return Running() ? gInput.mouseButtons : -1; }

int ReadMousePosition(int *x, int *y) {
    if (!Running()) {
        return -1;
    }
    if (x != nullptr) {
        *x = gInput.mouseX;
    }
    if (y != nullptr) {
        *y = gInput.mouseY;
    }
    return 0;
}

int CountPads() { return Running() ? gInput.padCount : 0; }

int ReadPadState(int pad, PadState *state) {
    if (state == nullptr) {
        return -1;
    }
    if (!Running() || pad < 1 || pad > gInput.padCount) {
        ClearPadState(*state);
        return -1;
    }
    FillPadState(gInput.pads[pad - 1], *state);
    return 0;
}
