// The ground every service of the layer stands on: the diagnostic log and the
// terminal, the copy locks, the decoding budgets, quit requests, the random
// generator's start and the game's character set. It calls no service.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace plat {

// The one way a load, or a step of one, says why it failed: it returns
// Refuse(why, reason), which leaves the why in the caller's reason.
inline bool Refuse(std::string why, std::string &reason) {
    reason = std::move(why);
    return false;
}

// Log.cpp: the layer's diagnostic "Log.txt" in the working directory.
// OpenLog locks and truncates it, once a process, when the start knows that
// no other copy of the game holds the user-wide lock; lines logged before
// that are dropped. False, leaving the file as it was, when another copy
// holds the log: this copy must not start. Every line is written at once so
// the log survives a crash; a write that fails is told once on stderr.
bool OpenLog();
void LogLine(const char *format, ...) __attribute__((format(printf, 1, 2)));
// printf into a string sized by vsnprintf itself: nothing cut, nothing
// overrun. Nothing for a null or bad format.
std::optional<std::string> FormatText(const char *format, std::va_list args);
// A short line for a player at a terminal, on stderr as "tavrelline: ...".
// It goes nowhere else: the caller logs what Log.txt should keep.
void TellPlayer(const char *format, ...) __attribute__((format(printf, 1, 2)));

// DecodeBudget.cpp: how much the loads of one run may decode in all, so that
// a folder of huge or hostile files cannot hold the start for minutes and
// take gigabytes. Far above what the game's own files need; full again after
// EndPlatform.
constexpr std::uint64_t kPixelBudget = 2ull * 4096 * 4096;
constexpr int kSoundBudgetSeconds = 20 * 60;
// Takes the pixels of a picture about to be decoded; false, taking nothing,
// when they would pass the budget.
bool TakePixels(std::uint64_t pixels);
// The frames of sound at the device's rate that the run may still decode,
// and the taking of those decoded.
std::uint64_t SoundFramesLeft(int rate);
void TakeSoundFrames(std::uint64_t frames);
void RefillDecodingBudgets();

// SecondCopy.cpp: one copy of the game at a time, for the user and for the
// working folder. TakeCopyLocks takes the user-wide lock, then opens the log
// with the folder's; false, with "the game is already running" on stderr and
// the log untouched, when another copy holds either. ReleaseCopyLocks drops
// the user-wide one; the folder's lasts with the log, as long as the process.
bool TakeCopyLocks();
void ReleaseCopyLocks();

// QuitRequest.cpp. While the platform runs, a hang-up of the terminal is
// caught (unless it is ignored or handled already) and becomes a quit event
// at the next QuitIfHungUp.
void CatchHangUp();
void ReleaseHangUp();
void QuitIfHungUp();
// Whether a quit request waits on SDL's event queue, after pumping it so that
// SDL's signal handlers' requests and a hang-up show; it takes nothing off
// the queue.
bool QuitRequested();

// Random.cpp: reseeds the generator from the system's entropy.
void RandomStart();

// ShiftJis.cpp: converts Shift-JIS (code page 932), in which the game gives
// every text, to UTF-8; undecodable bytes become '?'.
std::string ShiftJisToUtf8(const char *text);

} // namespace plat
