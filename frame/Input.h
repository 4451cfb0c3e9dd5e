#pragma once

#include "platform/Platform.h"

// Keyboard scan codes (DirectInput numbering) that the game reads.
constexpr int kKeyEscape = 1;
constexpr int kKeyI = 23;
constexpr int kKeyEnter = 28;
constexpr int kKeyH = 35;
constexpr int kKeyM = 50;
constexpr int kKeySpace = 57;
constexpr int kKeyUp = 200;
constexpr int kKeyLeft = 203;
constexpr int kKeyRight = 205;
constexpr int kKeyDown = 208;
constexpr int kKeyDelete = 211;

// Hold counters: the number of consecutive frames a key or button has been
// down, 0 while up. 1 means it went down this frame. Never reset, not even by
// a scene change, so a key still held when a scene takes over is no fresh
// press there.
extern int gKeyCount[256];
extern int gMouseCount[8]; // left, right, middle, buttons 4..8
extern int gMouseX;
extern int gMouseY;
extern int gPadNum;
extern PadState gPadState[4];
extern int gPadButtonCount[4][32];

// Each samples its device once and returns false when the platform reports a
// failure, which ends the game.
bool UpdateKeyCounters();
bool UpdateMouseCounters();
bool UpdatePadCounters();
