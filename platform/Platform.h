// The platform contract: every service the game asks of the machine.
//
// The game's own code (frame/, scenes/) calls only these functions and the
// standard library. Two implementations stand behind this header, chosen at
// link time: the SDL2 layer in platform/ and its folders, which the real game
// links, and the recording stand-in under tests/support/ that the game's
// tests link.
//
// General rules that every operation keeps:
// - Results: loading and action calls return a handle, or 0, on success and -1
//   on failure; queries return their value.
// - Before StartPlatform, after a failed start and after EndPlatform, every
//   operation fails without effect: loads return -1, PresentFrame and
//   PumpWindowMessages return -1, draws and plays do nothing.
// - Once the game is asked to quit (its window closed, SIGINT, SIGTERM or
//   SIGHUP) while it loads, every load left returns -1 at once and the next
//   PresentFrame returns -1.
// - Handles: a loaded image, font or sound has a handle of 1 or more. 0 is "no
//   asset". For 0, -1, a released handle, a handle kept over EndPlatform and a
//   new StartPlatform, or any number that was never issued, every draw, play,
//   halt, query and release does nothing (IsSoundPlaying answers -1). A
//   missing or broken asset never stops the game.
// - Text is Shift-JIS (code page 932); the layer converts it for display.
// - Everything is called from the main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

// ---------------------------------------------------------------------------
// Window, screen and frame presentation

// Draw-target code of the back buffer, the only target the game uses.
constexpr int kDrawTargetBackBuffer = -2;

// The settings below are held until StartPlatform opens the window; calls
// after the start change nothing and return 0. Defaults: no caption, a 640 x
// 480 screen at 60 Hz, a client area the size of the screen, a window.
// Sizes must lie in 1..4096 and the rate in 0..1000 (0: 60 Hz); other values
// are refused with -1 and the held setting stays. The colour depth is
// ignored: the back buffer always has 32-bit colour. A client area of another
// size than the screen, or a full screen, shows the frame scaled, letterboxed.
int SetWindowCaption(const char *caption); // Shift-JIS; the layer copies it
int SetScreenMode(int width, int height, int colourBits, int refreshRate);
int SetWindowClientSize(int width, int height);
int ChangeWindowMode(int windowed); // 1: a window, 0: full screen

// Opens the window with the settings above and starts drawing, sound and
// input. Returns 0, or -1 when the platform cannot start: no video, or another
// copy of the game is already running for this user or in this working folder
// (no window is opened then).
// A start while running changes nothing and returns 0. After EndPlatform the
// platform can be started again.
int StartPlatform();

// Releases every image, font and sound, closes the window and stops the
// services. Safe to call when nothing is running. Returns 0.
int EndPlatform();

// Selects where later drawing goes; only kDrawTargetBackBuffer is supported.
int SelectDrawTarget(int target);

// Waits for the next presentation deadline of the refresh rate asked for with
// SetScreenMode, then shows the back buffer, so that the caller's loop runs at
// that rate whatever the display's own rate. The first frame after the start,
// after a pause and after a stall of several frames is shown at once and
// starts a new schedule. The back buffer keeps its content. Returns 0, or -1
// when the platform is not running (never started, failed to start, or the
// window has been closed).
int PresentFrame();

// Handles waiting window events. While the window is inactive (focus lost or
// minimised) it blocks until the window is active again or closed. Returns 0,
// or -1 once the window has been closed or the platform is not running.
int PumpWindowMessages();

// A rectangle for ClearFrame: left <= x < right, top <= y < bottom.
struct ClearRect {
    int left;
    int top;
    int right;
    int bottom;
};

// Clears the draw target to black: the whole of it for a null rectangle.
// Returns 0, or -1 when the platform is not running.
int ClearFrame(const ClearRect *rect);

// ---------------------------------------------------------------------------
// Images and drawing

// Loads a PNG file as a drawable image. loadingFlag 0 is the default mode.
// Returns the handle, or -1 (with a Log.txt line naming the file and the
// reason) when the file is missing, not a PNG, broken, or larger than 4096 x
// 4096 (refused from its header, before decoding). Up to 4096 images at once;
// a handle is never issued twice, not even after a new start.
int LoadImageFile(const char *path, int loadingFlag);

// Loads a PNG file and cuts it into cellCount cells of cellWidth x cellHeight,
// taken left to right, then top to bottom, from a grid of cellsAcross x
// cellsDown. Writes one handle per cell into handles[0 .. cellCount-1] and
// returns 0. On failure (file missing or broken, or smaller than the grid)
// returns -1 and writes -1 into every element.
int LoadImageCells(const char *path, int cellCount, int cellsAcross, int cellsDown, int cellWidth,
                   int cellHeight, int *handles, int loadingFlag);

// Releases one image. The second argument is ignored. Returns 0, or -1 for a
// handle that is not a loaded image (0 included).
int ReleaseImage(int handle, int unused);

// Draws the image at its natural size with its top-left corner at (x, y).
// transparent 1 blends by the image's alpha channel, 0 copies it opaque.
// Draws return 0, or -1 for a handle that is not a loaded image.
int DrawImageAt(int x, int y, int handle, int transparent);

// Draws the image centred on (x, y), scaled by scale, rotated by angle
// (radians, clockwise on screen) and mirrored left to right when mirror is 1.
// A negative scale turns the image through half a turn more; a scale or angle
// that is not finite, or a scaled side beyond 8192 pixels, draws nothing (-1).
int DrawImageCentered(int x, int y, double scale, double angle, int handle, int transparent,
                      int mirror);

// Fills x1 <= x < x2, y1 <= y < y2 with the colour when fill is 1 (an empty
// box draws nothing); with fill 0 draws the outline of the same box, the
// pixels on its edge. Returns 0, or -1 when the platform is not running.
int DrawBoxArea(int x1, int y1, int x2, int y2, unsigned int colour, int fill);

// Blending of the draws that follow: mode 1 blends images, boxes and text at
// param/255 (clamped to 0..255); mode 0 turns it off (the param is ignored).
// Returns 0, or -1 for another mode, which changes nothing.
int SelectBlend(int mode, int param);

// The colour value that the drawing operations take: 0x00RRGGBB, each
// channel clamped to 0..255. Needs no running platform.
unsigned int PackColor(int red, int green, int blue);

// ---------------------------------------------------------------------------
// Text

// Creates a font. A null or empty face takes the default Japanese Gothic face
// (IPAGothic on Debian); a named face (Shift-JIS) is used when the machine has
// it and it draws Japanese, the default face otherwise. size is the height of
// a line of characters in pixels (0 or less: 16); thickness 0 to 6 the face's
// normal weight, 7 and more bold; fontType -1 or 0 plain, without
// anti-aliasing, any other type anti-aliased; charSet is always Shift-JIS;
// edgeSize is ignored (no edge); italic 1 slants the characters; a new handle
// is issued whatever the last argument. Up to 16 fonts can exist at once; they
// last until EndPlatform. Returns the font handle, or -1 when no usable face
// is found (Log.txt says so at the start), the size is over 1024 or every
// handle is taken.
int CreateFontToHandle(const char *face, int size, int thickness, int fontType, int charSet,
                       int edgeSize, int italic, int handle);

// Formats printf-style (Shift-JIS format and strings; any length) and draws
// the text with its top-left corner at (x, y), in the colour, with the default
// font (size 16, plain), blended as SelectBlend asks. An empty text draws
// nothing and returns 0. Returns -1, drawing nothing, when no font is
// available or the format is null. A text drawn again unchanged (same font,
// colour and characters) comes from a cache instead of being rasterised anew.
int DrawTextFormat(int x, int y, unsigned int colour, const char *format, ...)
    __attribute__((format(printf, 4, 5)));

// The same in the given font; for a handle that is not a font (0 and -1
// included) nothing is drawn and the result is -1.
int DrawTextFormatWithFont(int x, int y, unsigned int colour, int font, const char *format, ...)
    __attribute__((format(printf, 5, 6)));

// ---------------------------------------------------------------------------
// Sound

// Loads an Ogg Vorbis file (mono or stereo, at most 10 minutes long) as a
// playable sound that can sound playBuffers times at once (1 to 16). The file
// is decoded whole before the call returns. The third argument is ignored (-1
// is the default). Returns the handle, or -1 (with a Log.txt line naming the
// file and the reason) when the file is missing, empty, cut short, not Ogg
// Vorbis, of more than two channels or too long.
int LoadSoundFile(const char *path, int playBuffers, int unused);

// Sets the point, in milliseconds from the start, to which a looped play goes
// back when it reaches the end of the sound. Time first, handle second. A
// point at or past the end loops from the beginning. Takes effect at the next
// time round, also for a play already going. Returns 0, or -1 for a negative
// time or an invalid handle.
int SetSoundLoopStart(int milliseconds, int handle);

// Play types for StartSound.
constexpr int kPlayOnce = 1; // once, in the background
constexpr int kPlayLoop = 3; // looped from the loop start, in the background

// Starts the sound in the background and returns at once. fromStart 1 starts
// it at its beginning; 0 resumes where HaltSound last stopped it. When every
// play buffer is busy, the oldest play is restarted. Returns 0, or -1 for an
// invalid handle or another play type.
int StartSound(int handle, int playType, int fromStart);

// Stops every playing instance of the sound. Returns 0, or -1 for an invalid
// handle.
int HaltSound(int handle);

// 1 while any instance of the sound is playing, 0 while none is, -1 for a
// handle that is not a loaded sound.
int IsSoundPlaying(int handle);

// ---------------------------------------------------------------------------
// Input

// Fills keys[0..255], 1 for each key down and 0 for each key up, indexed by
// keyboard scan code in DirectInput numbering (1 Escape, 28 Enter, 200 Up,
// 211 Delete, ...), as of the last PumpWindowMessages. Keys are known by their
// place on the keyboard, not the letter the layout gives them. Every key is
// up again after the window loses the focus. Returns 0, or -1 (the buffer
// untouched) when the platform is not running or keys is null.
int ReadAllKeys(char *keys);

// The mask of the mouse buttons that are down as of the last
// PumpWindowMessages: bit 0 left, 1 right, 2 middle, 3 to 7 further buttons.
// -1 when the platform is not running.
int ReadMouseButtons();

// Writes the cursor position in window coordinates, as of the last
// PumpWindowMessages, through x and y (either may be null). Returns 0, or -1
// (nothing written) when the platform is not running.
int ReadMousePosition(int *x, int *y);

// The number of game pads available: at most 4, 0 when the platform is not
// running.
int CountPads();

// One pad's state, in the 80-byte layout of a DirectInput joystick record.
struct PadState {
    std::int32_t x;
    std::int32_t y;
    std::int32_t z;
    std::int32_t rx;
    std::int32_t ry;
    std::int32_t rz;
    std::int32_t slider[2];
    std::uint32_t hat[4];     // all bits set when centred
    std::uint8_t buttons[32]; // 0x80 while down, 0 while up
};
static_assert(sizeof(PadState) == 80);
static_assert(offsetof(PadState, rz) == 20);
static_assert(offsetof(PadState, slider) == 24);
static_assert(offsetof(PadState, hat) == 32);
static_assert(offsetof(PadState, buttons) == 48);

// Fills the record of pad 1 to 4 and returns 0. Pads are numbered in the
// order they were attached; when one goes, those after it move up. Axes hold
// -32768 to 32767 (0 for axes the pad lacks); a hat holds its direction in
// hundredths of a degree clockwise from up (0 up, 9000 right), or all bits
// set when centred or missing. For a code that addresses no pad, and while
// the platform is not running, clears the record, sets the four hats to all
// bits set and returns -1 (also -1 for a null state).
int ReadPadState(int pad, PadState *state);

// ---------------------------------------------------------------------------
// Random numbers

// An evenly distributed integer from 0 to n inclusive (0 for n <= 0). The
// generator is seeded afresh at each start; it works before the start too.
int RandomUpTo(int n);
