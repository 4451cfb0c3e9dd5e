// The recording stand-in for the platform, linked into the game's tests in
// place of the SDL layer. Every platform call is written to a log as text, in
// order, e.g. `DrawImageAt(0,0,7,1)`, `StartSound(12,3,1)`,
// `DrawTextFormat(580,460,#ff0000,"HARD")`. Results, key states, mouse and pad
// states and random numbers come from a script the test sets up.
//
// Handles: images count up from 101, sounds from 201, fonts from 301, so a
// test can tell them apart in the log. A path marked as failing loads as -1.
// PackColor is not recorded: it is the SDL layer's own, platform/video/PackColor.cpp.
#pragma once

#include "platform/Platform.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace standin {

// Forgets every call, result, key, sound state and random number; the next
// handles issued start again from 101, 201 and 301. Recording is on.
void Reset();

// Recording can be turned off for long runs and benchmarks.
void SetRecording(bool on);

// Every call recorded since the last Reset or ClearCalls.
const std::vector<std::string> &Calls();
void ClearCalls();
// The recorded calls whose text starts with the prefix (e.g. "StartSound(").
std::vector<std::string> CallsStartingWith(const std::string &prefix);
// Every recorded call joined with '\n', for readable test failures.
std::string CallLog();

// Results. Each named operation ("PresentFrame", "PumpWindowMessages",
// "ClearFrame", "StartPlatform", "ReadAllKeys", "ReadMousePosition") returns
// the queued results in turn, then 0.
void QueueResults(const std::string &operation, std::initializer_list<int> results);

// Image, font or sound loads of this path fail with -1.
void FailLoad(const std::string &path);
// Fonts fail to load (CreateFontToHandle returns -1).
void FailFonts();

// Keys: the scan codes that ReadAllKeys reports down, until changed.
void SetKeyDown(int scanCode, bool down);
void ReleaseAllKeys();

// Mouse: ReadMouseButtons returns the mask; the position is written by
// ReadMousePosition.
void SetMouse(int buttonMask, int x, int y);

// Pads: CountPads reports count; ReadPadState fills pads 1..pads.size() from
// the records and fails (-1, cleared record) for any other code or for the pad
// named in failPad.
void SetPads(int count, const std::vector<PadState> &pads, int failPad = 0);

// Random numbers: RandomUpTo returns the queued values in turn (each must lie
// within its bound); once the queue is empty it draws from a seeded generator.
void QueueRandom(std::initializer_list<int> values);
void SeedRandom(unsigned int seed);
// How many RandomUpTo calls have been made since the last Reset.
int RandomCallCount();

// Sounds: whether IsSoundPlaying reports the sound as playing. StartSound
// sets it, HaltSound clears it; a test can end a play by hand.
void SetSoundPlaying(int handle, bool playing);

// Called at the start of every PresentFrame with the number of the frame about
// to be presented (0 for the first), before its result is taken, so a test can
// script keys frame by frame.
void OnPresent(std::function<void(int frame)> hook);

// Images drawn: counts of image draws (DrawImageAt, DrawImageCentered) since
// the last Reset, kept even while recording is off.
long long ImageDrawCount();

} // namespace standin
