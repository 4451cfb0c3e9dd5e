#include "tests/support/RecordingPlatform.h"

#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <random>
#include <set>

namespace {

// The results map holds a queue of return values for each operation name. The sets track live
// image, sound and font handles and the sounds now playing. The handle counters start at 101, 201
// and 301. The generator's fixed seed makes unqueued random values repeat from run to run.
struct Script {
    bool recording = true;
    std::vector<std::string> calls;
    std::map<std::string, std::deque<int>> results;
    std::set<std::string> failingPaths;
    bool fontsFail = false;
    std::array<char, 256> keys{};
    int mouseMask = 0;
    int mouseX = 0;
    int mouseY = 0;
    int padCount = 0;
    std::vector<PadState> pads;
    int failPad = 0;
    std::deque<int> randoms;
    std::mt19937 generator{12345};
    int randomCalls = 0;
    std::set<int> images;
    std::set<int> sounds;
    std::set<int> fonts;
    std::set<int> playing;
    int nextImage = 101;
    int nextSound = 201;
    int nextFont = 301;
    int frame = 0;
    std::function<void(int)> presentHook;
    long long imageDraws = 0;
};

// Assigning a fresh Script in Reset brings every field back to its initial value, including the
// seed and the handle counters.
Script gScript;

void Record(const char *format, ...) __attribute__((format(printf, 1, 2)));

// Lines longer than 511 characters are cut short by vsnprintf. With recording off the line is
// dropped, but the caller's side effects on gScript still happen.
void Record(const char *format, ...) {
    if (!gScript.recording) {
        return;
    }
    char buffer[512];
    std::va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    gScript.calls.emplace_back(buffer);
}

// Queued values are used in order, then the operation returns 0 again. For example, {0, -1} for
// "PresentFrame" makes the second present fail and the third succeed.
int NextResult(const std::string &operation) {
    auto found = gScript.results.find(operation);
    if (found == gScript.results.end() || found->second.empty()) {
        return 0;
    }
    const int result = found->second.front();
    found->second.pop_front();
    return result;
}

std::string Format(const char *format, std::va_list args) {
    char buffer[512];
    std::vsnprintf(buffer, sizeof buffer, format, args);
    return buffer;
}

// A null pointer is written as "(null)" so the %s in the call line never gets null.
const char *Text(const char *text) { return text != nullptr ? text : "(null)"; }

} // namespace

namespace standin {

void Reset() { gScript = Script{}; }
void SetRecording(bool on) { gScript.recording = on; }
const std::vector<std::string> &Calls() { return gScript.calls; }
void ClearCalls() { gScript.calls.clear(); }

// rfind with a start position of 0 only matches at the beginning, so this is a starts-with test.
std::vector<std::string> CallsStartingWith(const std::string &prefix) {
    std::vector<std::string> found;
    for (const auto &call : gScript.calls) {
        if (call.rfind(prefix, 0) == 0) {
            found.push_back(call);
        }
    }
    return found;
}

std::string CallLog() {
    std::string log;
    for (const auto &call : gScript.calls) {
        log += call;
        log += '\n';
    }
    return log;
}

// New values are appended after any still queued for the operation; they do not replace them.
void QueueResults(const std::string &operation, std::initializer_list<int> results) {
    auto &queue = gScript.results[operation];
    queue.insert(queue.end(), results);
}

void FailLoad(const std::string &path) { gScript.failingPaths.insert(path); }
void FailFonts() { gScript.fontsFail = true; }

// at() throws std::out_of_range for scan codes outside 0..255 instead of writing past the array.
void SetKeyDown(int scanCode, bool down) {
    gScript.keys.at(static_cast<std::size_t>(scanCode)) = down ? 1 : 0;
}

void ReleaseAllKeys() { gScript.keys.fill(0); }

void SetMouse(int buttonMask, int x, int y) {
    gScript.mouseMask = buttonMask;
    gScript.mouseX = x;
    gScript.mouseY = y;
}

// Pads are numbered from 1 in ReadPadState. failPad names one present pad whose read fails.
void SetPads(int count, const std::vector<PadState> &pads, int failPad) {
    gScript.padCount = count;
    gScript.pads = pads;
    gScript.failPad = failPad;
}

void QueueRandom(std::initializer_list<int> values) {
    gScript.randoms.insert(gScript.randoms.end(), values);
}

void SeedRandom(unsigned int seed) { gScript.generator.seed(seed); }
int RandomCallCount() { return gScript.randomCalls; }

void SetSoundPlaying(int handle, bool playing) {
    if (playing) {
        gScript.playing.insert(handle);
    } else {
        gScript.playing.erase(handle);
    }
}

// The hook gets the frame index before it is increased, so the first PresentFrame passes 0.
void OnPresent(std::function<void(int)> hook) { gScript.presentHook = std::move(hook); }
long long ImageDrawCount() { return gScript.imageDraws; }

} // namespace standin

// ---------------------------------------------------------------------------
// The platform contract, recorded.

int SetWindowCaption(const char *caption) {
    Record("SetWindowCaption(\"%s\")", Text(caption));
    return 0;
}

int SetScreenMode(int width, int height, int colourBits, int refreshRate) {
    Record("SetScreenMode(%d,%d,%d,%d)", width, height, colourBits, refreshRate);
    return 0;
}

int SetWindowClientSize(int width, int height) {
    Record("SetWindowClientSize(%d,%d)", width, height);
    return 0;
}

int ChangeWindowMode(int windowed) {
    Record("ChangeWindowMode(%d)", windowed);
    return 0;
}

int StartPlatform() {
    Record("StartPlatform()");
    return NextResult("StartPlatform");
}

int EndPlatform() {
    Record("EndPlatform()");
    return 0;
}

int SelectDrawTarget(int target) {
    Record("SelectDrawTarget(%d)", target);
    return 0;
}

// The hook runs even with recording off, and before this call is recorded, so it sees the log
// without this PresentFrame.
int PresentFrame() {
    if (gScript.presentHook) {
        gScript.presentHook(gScript.frame);
    }
    ++gScript.frame;
    Record("PresentFrame()");
    return NextResult("PresentFrame");
}

int PumpWindowMessages() {
    Record("PumpWindowMessages()");
    return NextResult("PumpWindowMessages");
}

int ClearFrame(const ClearRect *rect) {
    if (rect == nullptr) {
        Record("ClearFrame(null)");
    } else {
        Record("ClearFrame(%d,%d,%d,%d)", rect->left, rect->top, rect->right, rect->bottom);
    }
    return NextResult("ClearFrame");
}

int LoadImageFile(const char *path, int loadingFlag) {
    Record("LoadImageFile(\"%s\",%d)", Text(path), loadingFlag);
    if (path == nullptr || gScript.failingPaths.count(path) != 0) {
        return -1;
    }
    gScript.images.insert(gScript.nextImage);
    return gScript.nextImage++;
}

// On failure every one of the cellCount handles is set to -1. On success each cell takes the next
// handle, so the first load of three cells gives 101, 102 and 103. handles must have room for
// cellCount entries.
int LoadImageCells(const char *path, int cellCount, int cellsAcross, int cellsDown, int cellWidth,
                   int cellHeight, int *handles, int loadingFlag) {
    Record("LoadImageCells(\"%s\",%d,%d,%d,%d,%d,%d)", Text(path), cellCount, cellsAcross,
           cellsDown, cellWidth, cellHeight, loadingFlag);
    const bool fail = path == nullptr || gScript.failingPaths.count(path) != 0;
    for (int i = 0; i < cellCount; ++i) {
        if (fail) {
            handles[i] = -1;
        } else {
            gScript.images.insert(gScript.nextImage);
            handles[i] = gScript.nextImage++;
        }
    }
    return fail ? -1 : 0;
}

// Releasing a handle that is unknown or already released returns -1.
int ReleaseImage(int handle, int unused) {
    Record("ReleaseImage(%d,%d)", handle, unused);
    return gScript.images.erase(handle) != 0 ? 0 : -1;
}

// Draws are counted even when recording is off, so a run with recording off can still count them.
int DrawImageAt(int x, int y, int handle, int transparent) {
    ++gScript.imageDraws;
    Record("DrawImageAt(%d,%d,%d,%d)", x, y, handle, transparent);
    return 0;
}

int DrawImageCentered(int x, int y, double scale, double angle, int handle, int transparent,
                      int mirror) {
    ++gScript.imageDraws;
    Record("DrawImageCentered(%d,%d,%g,%g,%d,%d,%d)", x, y, scale, angle, handle, transparent,
           mirror);
    return 0;
}

int DrawBoxArea(int x1, int y1, int x2, int y2, unsigned int colour, int fill) {
    Record("DrawBoxArea(%d,%d,%d,%d,#%06x,%d)", x1, y1, x2, y2, colour, fill);
    return 0;
}

int SelectBlend(int mode, int param) {
    Record("SelectBlend(%d,%d)", mode, param);
    return 0;
}

int CreateFontToHandle(const char *face, int size, int thickness, int fontType, int charSet,
                       int edgeSize, int italic, int handle) {
    Record("CreateFontToHandle(%s,%d,%d,%d,%d,%d,%d,%d)", face == nullptr ? "null" : face, size,
           thickness, fontType, charSet, edgeSize, italic, handle);
    if (gScript.fontsFail) {
        return -1;
    }
    gScript.fonts.insert(gScript.nextFont);
    return gScript.nextFont++;
}

// With recording off the text is never formatted, which skips that work; the call still returns 0.
int DrawTextFormat(int x, int y, unsigned int colour, const char *format, ...) {
    if (!gScript.recording) {
        return 0;
    }
    std::va_list args;
    va_start(args, format);
    const std::string text = Format(format, args);
    va_end(args);
    Record("DrawTextFormat(%d,%d,#%06x,\"%s\")", x, y, colour, text.c_str());
    return 0;
}

int DrawTextFormatWithFont(int x, int y, unsigned int colour, int font, const char *format, ...) {
    if (!gScript.recording) {
        return 0;
    }
    std::va_list args;
    va_start(args, format);
    const std::string text = Format(format, args);
    va_end(args);
    Record("DrawTextFormatWithFont(%d,%d,#%06x,%d,\"%s\")", x, y, colour, font, text.c_str());
    return 0;
}

int LoadSoundFile(const char *path, int playBuffers, int unused) {
    Record("LoadSoundFile(\"%s\",%d,%d)", Text(path), playBuffers, unused);
    if (path == nullptr || gScript.failingPaths.count(path) != 0) {
        return -1;
    }
    gScript.sounds.insert(gScript.nextSound);
    return gScript.nextSound++;
}

// Only a handle from a successful LoadSoundFile that has not been released accepts a loop start.
int SetSoundLoopStart(int milliseconds, int handle) {
    Record("SetSoundLoopStart(%d,%d)", milliseconds, handle);
    return gScript.sounds.count(handle) != 0 ? 0 : -1;
}

int StartSound(int handle, int playType, int fromStart) {
    Record("StartSound(%d,%d,%d)", handle, playType, fromStart);
    if (gScript.sounds.count(handle) == 0) {
        return -1;
    }
    gScript.playing.insert(handle);
    return 0;
}

// The handle is taken off the playing set even when it is unknown, but then the call returns -1.
int HaltSound(int handle) {
    Record("HaltSound(%d)", handle);
    gScript.playing.erase(handle);
    return gScript.sounds.count(handle) != 0 ? 0 : -1;
}

// An unknown handle gives -1. Playing state comes from StartSound, HaltSound or SetSoundPlaying.
int IsSoundPlaying(int handle) {
    Record("IsSoundPlaying(%d)", handle);
    if (gScript.sounds.count(handle) == 0) {
        return -1;
    }
    return gScript.playing.count(handle) != 0 ? 1 : 0;
}

// All 256 key bytes are copied, so keys must have room for 256.
int ReadAllKeys(char *keys) {
    Record("ReadAllKeys()");
    std::memcpy(keys, gScript.keys.data(), gScript.keys.size());
    return NextResult("ReadAllKeys");
}

int ReadMouseButtons() {
    Record("ReadMouseButtons()");
    return gScript.mouseMask;
}

int ReadMousePosition(int *x, int *y) {
    Record("ReadMousePosition()");
    *x = gScript.mouseX;
    *y = gScript.mouseY;
    return NextResult("ReadMousePosition");
}

int CountPads() {
    Record("CountPads()");
    return gScript.padCount;
}

// A pad that is absent or scripted to fail reads as all zeros with each hat set to 0xFFFFFFFF, and
// the call returns -1.
int ReadPadState(int pad, PadState *state) {
    Record("ReadPadState(%d)", pad);
    const bool present = pad >= 1 && pad <= static_cast<int>(gScript.pads.size());
    if (!present || pad == gScript.failPad) {
        std::memset(state, 0, sizeof(*state));
        for (auto &hat : state->hat) {
            hat = 0xFFFFFFFFu;
        }
        return -1;
    }
    *state = gScript.pads[static_cast<std::size_t>(pad - 1)];
    return 0;
}

// Queued values are returned as they are, whatever n is, and each call is counted. Otherwise n of
// 0 or less gives 0, and a larger n draws evenly from 0 to n inclusive.
int RandomUpTo(int n) {
    Record("RandomUpTo(%d)", n);
    ++gScript.randomCalls;
    if (!gScript.randoms.empty()) {
        const int value = gScript.randoms.front();
        gScript.randoms.pop_front();
        return value;
    }
    if (n <= 0) {
        return 0;
    }
    return std::uniform_int_distribution<int>(0, n)(gScript.generator);
}
