// Text drawn into the real back buffer, read back pixel by pixel.
#include "platform/Platform.h"
#include "platform/Testing.h"
#include "platform/video/Video.h"
#include "tests/platform/GameWindow.h"
#include "tests/platform/LogFile.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iconv.h>
#include <set>
#include <string>
#include <vector>

namespace {

// The back buffer is read at this size, so it must match the game window.
constexpr int kWidth = 640;
constexpr int kHeight = 480;

// The game's texts are compiled to Shift-JIS; the tests write them in UTF-8
// and convert them here.
std::string Sjis(const char *utf8) {
    iconv_t cd = iconv_open("CP932", "UTF-8");
    // The output holds twice the input length plus one. Resizing afterwards keeps only the bytes
    // iconv wrote, for example two per three-byte UTF-8 kanji.
    std::string out(std::strlen(utf8) * 2 + 1, '\0');
    char *in = const_cast<char *>(utf8);
    size_t inLeft = std::strlen(utf8);
    char *outPtr = out.data();
    size_t outLeft = out.size();
    iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    return out;
}

// Where the drawing left anything but black, and in which colours.
struct Ink {
    // The bounds start inverted so that the first inked pixel sets all four. right and bottom stay
    // at -1 when nothing is drawn.
    int left = kWidth;
    int top = kHeight;
    int right = -1; // inclusive
    int bottom = -1;
    int pixels = 0;
    std::set<Uint32> colours;
};

Ink InkOnFrame() {
    std::vector<Uint32> frame(static_cast<std::size_t>(kWidth * kHeight));
    Ink ink;
    // Reads the renderer's whole target as ARGB8888, with a pitch of 640 * 4 bytes a row.
    if (SDL_RenderReadPixels(plat::Renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, frame.data(),
                             kWidth * 4) != 0) {
        ADD_FAILURE() << "cannot read the back buffer: " << SDL_GetError();
        return ink;
    }
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Alpha is masked off, so only RGB decides whether a pixel is inked and which colour
            // it has.
            const Uint32 pixel = frame[static_cast<std::size_t>(y * kWidth + x)] & 0xFFFFFFu;
            if (pixel != 0) {
                ink.left = std::min(ink.left, x);
                ink.top = std::min(ink.top, y);
                ink.right = std::max(ink.right, x);
                ink.bottom = std::max(ink.bottom, y);
                ++ink.pixels;
                ink.colours.insert(pixel);
            }
        }
    }
    return ink;
}

class TextTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(StartGameWindow());
        mWhite = PackColor(255, 255, 255);
        mRed = PackColor(255, 0, 0);
    }
    void TearDown() override { EndPlatform(); }

    // A 28-pixel font with every other argument matching the plain case in
    // FontOptionsChangeHowTextIsDrawn.
    int TimerFont() { return CreateFontToHandle(nullptr, 28, 0, -1, -1, -1, 0, -1); }

    unsigned int mWhite = 0;
    unsigned int mRed = 0;
};

TEST_F(TextTest, HardLabelIsDrawnPlainInItsColourFromItsTopLeft) {
    ASSERT_EQ(DrawTextFormat(580, 460, mRed, "HARD"), 0);
    const Ink ink = InkOnFrame();
    ASSERT_GT(ink.pixels, 20);
    // Without anti-aliasing every pixel is the colour itself.
    EXPECT_EQ(ink.colours, std::set<Uint32>{0xFF0000u});
    EXPECT_GE(ink.left, 580);
    EXPECT_LT(ink.left, 584);
    EXPECT_GE(ink.top, 460);
    EXPECT_LT(ink.bottom, 460 + 16);
    EXPECT_LT(ink.right, kWidth); // the whole label lies inside the frame
    EXPECT_GT(ink.right, 600);
}

TEST_F(TextTest, TimerFontIsTwentyEightPixelsTallAndPlain) {
    const int font = TimerFont();
    ASSERT_GE(font, 1);
    // "%d" with 30 gives the two half-width digits between the three full-width characters.
    ASSERT_EQ(DrawTextFormatWithFont(500, 32, mWhite, font, Sjis("残り%d秒").c_str(), 30), 0);
    const Ink ink = InkOnFrame();
    EXPECT_EQ(ink.colours, std::set<Uint32>{0xFFFFFFu});
    EXPECT_GE(ink.top, 32);
    EXPECT_LE(ink.bottom, 32 + 28);
    EXPECT_GE(ink.bottom - ink.top + 1, 22); // kanji fill most of the height
    // Three full-width characters and two half-width digits.
    EXPECT_GE(ink.left, 500);
    // At least 95 pixels wide, and no wider than four 28-pixel cells.
    EXPECT_GE(ink.right - ink.left + 1, 95);
    EXPECT_LE(ink.right, 500 + 4 * 28);
}

// The result panel's lines start at x 170, 30 pixels apart, and must stay
// inside the box that ends at x 490.
TEST_F(TextTest, ResultPanelLinesFitTheirBox) {
    const char *lines[] = {"攻撃:9999 防御:9999 回復:9999", "攻撃が足りないみたい",
                           "総合力が足りないみたい", "とてもハードないい勇者になれました！",
                           "とてもいい勇者になれました！"};
    for (const char *line : lines) {
        // The frame is cleared before each line so that ink from the previous line cannot widen
        // the bounds.
        ClearFrame(nullptr);
        ASSERT_EQ(DrawTextFormat(170, 130, mWhite, "%s", Sjis(line).c_str()), 0) << line;
        const Ink ink = InkOnFrame();
        EXPECT_GT(ink.pixels, 100) << line;
        EXPECT_LT(ink.right, 490) << line;
        EXPECT_GE(ink.top, 130) << line;
        EXPECT_LT(ink.bottom, 130 + 30) << line;
    }
}

TEST_F(TextTest, FontOptionsChangeHowTextIsDrawn) {
    auto inkOf = [this](int font) {
        ClearFrame(nullptr);
        EXPECT_EQ(DrawTextFormatWithFont(100, 100, mWhite, font, "HARD"), 0);
        return InkOnFrame();
    };
    // Each later font differs from the plain one in a single argument: 9 in the third (bold), 2 in
    // the fourth (smooth) and 1 in the seventh (italic).
    const Ink plain = inkOf(CreateFontToHandle(nullptr, 28, 0, -1, -1, -1, 0, -1));
    const Ink bold = inkOf(CreateFontToHandle(nullptr, 28, 9, -1, -1, -1, 0, -1));
    const Ink smooth = inkOf(CreateFontToHandle(nullptr, 28, 0, 2, -1, -1, 0, -1));
    const Ink italic = inkOf(CreateFontToHandle(nullptr, 28, 0, -1, -1, -1, 1, -1));
    EXPECT_EQ(plain.colours.size(), 1u);
    EXPECT_GT(bold.pixels, plain.pixels);
    EXPECT_GT(smooth.colours.size(), 1u);
    EXPECT_GT(italic.right, plain.right);
}

TEST_F(TextTest, FontSizesOutOfRange) {
    // Size 0 must give the same pixel count and bottom edge as DrawTextFormat's own font.
    const int defaultSized = CreateFontToHandle(nullptr, 0, 0, -1, -1, -1, 0, -1);
    ASSERT_GE(defaultSized, 1);
    ASSERT_EQ(DrawTextFormatWithFont(10, 10, mWhite, defaultSized, "HARD"), 0);
    const Ink small = InkOnFrame();
    ClearFrame(nullptr);
    ASSERT_EQ(DrawTextFormat(10, 10, mWhite, "HARD"), 0);
    const Ink standard = InkOnFrame();
    EXPECT_EQ(small.pixels, standard.pixels);
    EXPECT_EQ(small.bottom, standard.bottom);

    // A size of 2000 is refused, not clamped.
    EXPECT_EQ(CreateFontToHandle(nullptr, 2000, 0, -1, -1, -1, 0, -1), -1);
}

TEST_F(TextTest, BlendingDrawsTextSeeThrough) {
    // Blend is turned off again before the read, so only this one draw is blended.
    SelectBlend(1, 150);
    ASSERT_EQ(DrawTextFormat(100, 100, mWhite, "HARD"), 0);
    SelectBlend(0, 0);
    const Ink ink = InkOnFrame();
    ASSERT_EQ(ink.colours.size(), 1u);
    const Uint32 grey = *ink.colours.begin();
    EXPECT_NEAR(static_cast<int>(grey & 0xFF), 150, 2);
    // The grey's red and green bytes equal its blue byte, and with 150 of 255 the white over black
    // comes out near 150.
    EXPECT_EQ(grey, (grey & 0xFF) * 0x010101u);
}

TEST_F(TextTest, InvalidFontHandlesDrawNothing) {
    const int font = TimerFont();
    ASSERT_GE(font, 1);
    // The next slot, and the same slot in its next and last generations.
    for (int handle : {0, -1, font + 1, font + 16, font - 16, 100000}) {
        EXPECT_EQ(DrawTextFormatWithFont(10, 10, mWhite, handle, "%d", 30), -1) << handle;
    }
    // Every refused handle left the frame black.
    EXPECT_EQ(InkOnFrame().pixels, 0);
}

TEST_F(TextTest, EmptyTextDrawsNothing) {
    const int font = TimerFont();
    // Empty text returns 0 as a success, yet inks nothing.
    EXPECT_EQ(DrawTextFormat(10, 10, mWhite, "%s", ""), 0);
    EXPECT_EQ(DrawTextFormatWithFont(10, 10, mWhite, font, "%s", ""), 0);
    EXPECT_EQ(InkOnFrame().pixels, 0);
}

// Longer than any fixed buffer a formatter might use: the end of the text
// still arrives on screen.
TEST_F(TextTest, LongFormattedTextsAreDrawnWhole) {
    const std::string spaces(1200, ' ');
    const int halfWidth = 8; // a half-width character of the 16-pixel face
    // 1200 spaces of 8 pixels start at x -9600, so "HARD" begins at about x 0. Ink near the left
    // edge shows the formatted text arrived whole.
    ASSERT_EQ(DrawTextFormat(-1200 * halfWidth, 0, mWhite, "%s%s", spaces.c_str(), "HARD"), 0);
    const Ink ink = InkOnFrame();
    EXPECT_GT(ink.pixels, 20);
    EXPECT_LT(ink.left, 4);
    EXPECT_LT(ink.right, 4 * halfWidth);
}

TEST_F(TextTest, UnchangedTextsAreRasterisedOnce) {
    const int font = TimerFont();
    const std::string timer = Sjis("残り%d秒");
    // The counter is global, so the test compares differences from its value here.
    const std::uint64_t before = plat::RasterisedTexts();
    for (int frame = 0; frame < 5; ++frame) {
        DrawTextFormatWithFont(500, 32, mWhite, font, timer.c_str(), 30);
        DrawTextFormat(580, 460, mRed, "HARD");
    }
    // Five frames of two unchanged texts rasterise just two. Each of the three changes below adds
    // one, making five.
    EXPECT_EQ(plat::RasterisedTexts() - before, 2u);

    DrawTextFormatWithFont(500, 32, mWhite, font, timer.c_str(), 29); // new text
    DrawTextFormat(580, 460, mWhite, "HARD");                         // new colour
    DrawTextFormatWithFont(580, 460, mRed, font, "HARD");             // new font
    EXPECT_EQ(plat::RasterisedTexts() - before, 5u);
}

TEST_F(TextTest, FontsGoWithThePlatform) {
    const int font = TimerFont();
    ASSERT_GE(font, 1);
    // After EndPlatform, creating fonts and drawing fail. After a restart the old handle stays
    // refused, while a new font works.
    EndPlatform();
    EXPECT_EQ(CreateFontToHandle(nullptr, 28, 0, -1, -1, -1, 0, -1), -1);
    EXPECT_EQ(DrawTextFormat(0, 0, mWhite, "HARD"), -1);
    EXPECT_EQ(DrawTextFormatWithFont(0, 0, mWhite, font, "HARD"), -1);
    ASSERT_TRUE(StartGameWindow());
    EXPECT_EQ(DrawTextFormatWithFont(0, 0, mWhite, font, "HARD"), -1);
    EXPECT_EQ(InkOnFrame().pixels, 0);
    EXPECT_GE(TimerFont(), 1);
}

TEST_F(TextTest, TheFontTableIsBounded) {
    std::set<int> handles;
    int last = 0;
    // Stops at the first -1 or after 40 tries. The table must fill before 40, after at least four
    // distinct handles, all of them 1 or more.
    for (int i = 0; i < 40 && last != -1; ++i) {
        last = TimerFont();
        if (last != -1) {
            handles.insert(last);
        }
    }
    EXPECT_EQ(last, -1);
    EXPECT_GE(handles.size(), 4u);
    EXPECT_GE(*handles.begin(), 1);
}

TEST_F(TextTest, LogNamesTheFontFile) { EXPECT_NE(LastLogLine("font: /"), ""); }

// A machine without any face: text is left out and the game goes on.
TEST(TextWithoutFont, DrawsNothingAndSaysSo) {
    // Takes a reference to the machine's current setup so that it can be put back afterwards.
    FcConfig *machine = FcConfigReference(nullptr);
    FcConfig *empty = FcConfigCreate();
    FcConfigSetCurrent(empty);
    FcConfigDestroy(empty); // now held as the current setup only

    // Startup's stderr is captured to check what it says about the missing font.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(StartGameWindow());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("tavrelline: no font found"), std::string::npos) << said;
    EXPECT_EQ(CreateFontToHandle(nullptr, 28, 0, -1, -1, -1, 0, -1), -1);
    EXPECT_EQ(DrawTextFormat(10, 10, PackColor(255, 255, 255), "HARD"), -1);
    // Handle 1 is refused as well, since no font could be made.
    EXPECT_EQ(DrawTextFormatWithFont(10, 10, PackColor(255, 255, 255), 1, "HARD"), -1);
    EXPECT_EQ(InkOnFrame().pixels, 0);
    EXPECT_NE(LastLogLine("no face found"), "");
    EndPlatform();

    // Puts the machine's setup back, then drops the reference taken at the start.
    FcConfigSetCurrent(machine);
    FcConfigDestroy(machine);
}

TEST(TextNotRunning, FailsWithoutEffect) {
    // Without StartGameWindow, every text call returns -1.
    EXPECT_EQ(CreateFontToHandle(nullptr, 28, 0, -1, -1, -1, 0, -1), -1);
    EXPECT_EQ(DrawTextFormat(0, 0, 0xFFFFFF, "HARD"), -1);
    EXPECT_EQ(DrawTextFormatWithFont(0, 0, 0xFFFFFF, 1, "HARD"), -1);
}

} // namespace
