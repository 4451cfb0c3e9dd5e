/*
 * Tests the platform's picture calls by their visible results: loading PNG files into handles,
 * drawing them at a corner or centred with scale, turn and mirror, cutting cells from a grid,
 * releasing handles, drawing boxes, blending and packing colours. Each test writes its own fixture
 * PNGs through SDL_image, calls the platform and reads single pixels back from the back buffer.
 * SetUp opens a game window and clears it to white, and TearDown ends the platform, so handles
 * from one test do not reach the next. The screen is taken to be 640 by 480, as the clipping
 * tests' coordinates show.
 */
#include "platform/Platform.h"
#include "platform/Testing.h"
#include "platform/video/Video.h"
#include "tests/platform/GameWindow.h"
#include "tests/platform/LogFile.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Colours as 0xAARRGGBB, the form Pixel returns; EXPECT_EQ against them also checks that alpha is
// 255.
constexpr Uint32 kRed = 0xFFFF0000;
constexpr Uint32 kGreen = 0xFF00FF00;
constexpr Uint32 kBlue = 0xFF0000FF;
constexpr Uint32 kWhite = 0xFFFFFFFF;
constexpr Uint32 kBlack = 0xFF000000;

// Relative to the working directory; WritePng creates it on demand.
const std::string kDir = "image-fixtures/";

// Writes a PNG whose pixel (x, y) is colourAt(x, y), as 0xAARRGGBB.
template <typename ColourAt>
std::string WritePng(const std::string &name, int width, int height, ColourAt colourAt) {
    // Created on every call, so a test run alone still finds the directory.
    std::filesystem::create_directories(kDir);
    SDL_Surface *surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < height; ++y) {
        // Rows are found by pitch, which SDL may pad past width * 4 bytes.
        auto *row =
            reinterpret_cast<Uint32 *>(static_cast<Uint8 *>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < width; ++x) {
            row[x] = colourAt(x, y);
        }
    }
    const std::string path = kDir + name;
    // EXPECT rather than ASSERT: the path is still returned on failure, and the load that follows
    // then fails visibly.
    EXPECT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
    return path;
}

std::string Solid(const std::string &name, int width, int height, Uint32 colour) {
    return WritePng(name, width, height, [colour](int, int) { return colour; });
}

// Columns two pixels wide, red, green, blue, white from left to right.
std::string Bands() {
    // Eight pixels wide, so x / 2 runs over the four colours.
    return WritePng("bands.png", 8, 4, [](int x, int) {
        const Uint32 colours[] = {kRed, kGreen, kBlue, kWhite};
        return colours[x / 2];
    });
}

// Drops the alpha byte, for pixels where only the colour is checked.
Uint32 Rgb(Uint32 pixel) { return pixel & 0x00FFFFFF; }

class ImagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(StartGameWindow());
        // Starts on white, so "nothing drawn here" checks compare with kWhite.
        Fill(kWhite);
    }
    void TearDown() override { EndPlatform(); }

    static void Fill(Uint32 colour) {
        SDL_SetRenderDrawBlendMode(plat::Renderer(), SDL_BLENDMODE_NONE);
        // Only the low three bytes of colour are used; the alpha is always 255.
        SDL_SetRenderDrawColor(plat::Renderer(), static_cast<Uint8>(colour >> 16),
                               static_cast<Uint8>(colour >> 8), static_cast<Uint8>(colour), 255);
        SDL_RenderClear(plat::Renderer());
    }
    static Uint32 Pixel(int x, int y) { return plat::ReadBackBufferPixel(x, y); }
};

// Its tests judge by the wall clock: on a slow or busy machine their failure
// may be timing rather than a fault. They run apart, as platform_wall_clock.
class ImagesWallClock : public ImagesTest {};

} // namespace

// Handles start at 1, and the same path loaded twice gets two handles, not a shared one.
TEST_F(ImagesTest, LoadedImagesHaveDistinctPositiveHandles) {
    const std::string path = Solid("red.png", 3, 3, kRed);
    const int first = LoadImageFile(path.c_str(), 0);
    const int second = LoadImageFile(path.c_str(), 0);
    EXPECT_GE(first, 1);
    EXPECT_GE(second, 1);
    EXPECT_NE(second, first);
}

TEST_F(ImagesTest, ImageIsDrawnAtItsTopLeftCorner) {
    const int handle = LoadImageFile(Bands().c_str(), 0);
    // The last argument 1 blends by the image's alpha; 0 copies its colour as it is, as the
    // transparency test shows.
    ASSERT_EQ(DrawImageAt(10, 20, handle, 1), 0);
    // Bands spans x 10..17 and y 20..23; (12,23) is column 2, which is green, (17,23) is column 7,
    // which is white, and (9,20) and (10,24) lie just outside.
    EXPECT_EQ(Pixel(10, 20), kRed);
    EXPECT_EQ(Pixel(12, 23), kGreen);
    EXPECT_EQ(Pixel(17, 23), kWhite);
    EXPECT_EQ(Pixel(9, 20), kWhite);
    EXPECT_EQ(Pixel(10, 24), kWhite);
}

TEST_F(ImagesTest, TransparencyBlendsByAlphaAndOpaqueCopiesColour) {
    // A red pixel, a fully transparent green one and a half-transparent blue one.
    const std::string path = WritePng("alpha.png", 3, 1, [](int x, int) {
        // Opaque red, green with alpha 0, and blue with alpha 0x80.
        const Uint32 pixels[] = {kRed, 0x0000FF00, 0x800000FF};
        return pixels[x];
    });
    const int handle = LoadImageFile(path.c_str(), 0);
    // On black, a blended pixel is its colour times its alpha: 255 * 128/255 gives about 128 blue.
    Fill(kBlack);
    ASSERT_EQ(DrawImageAt(0, 0, handle, 1), 0);
    // Row 1 is drawn with copying, so the transparent green keeps its full colour.
    ASSERT_EQ(DrawImageAt(0, 1, handle, 0), 0);
    EXPECT_EQ(Pixel(0, 0), kRed);
    EXPECT_EQ(Rgb(Pixel(1, 0)), 0u);
    // A tolerance of 2 allows for rounding in the blend.
    EXPECT_NEAR(static_cast<int>(Pixel(2, 0) & 0xFF), 128, 2);
    EXPECT_EQ(Rgb(Pixel(1, 1)), 0x00FF00u);
    EXPECT_EQ(Rgb(Pixel(2, 1)), 0x0000FFu);
}

TEST_F(ImagesTest, DrawingIsClippedAtTheEdges) {
    const int handle = LoadImageFile(Bands().c_str(), 0);
    // The image covers x -6..1 and y 477..480; only columns 6 and 7 (white) and rows 477..479 are
    // on the screen.
    ASSERT_EQ(DrawImageAt(-6, 477, handle, 1), 0);
    EXPECT_EQ(Pixel(0, 477), kWhite);
    EXPECT_EQ(Pixel(1, 479), kWhite);
    EXPECT_EQ(Pixel(2, 479), kWhite); // past the image
    // The image covers x 636..643 and y -2..1: (636,0) is column 0 of row 2, red, and (639,1) is
    // column 3, green.
    ASSERT_EQ(DrawImageAt(636, -2, handle, 1), 0);
    EXPECT_EQ(Pixel(636, 0), kRed);
    EXPECT_EQ(Pixel(639, 1), kGreen);
    // Coordinates this far off must be clipped without overflow and still return 0.
    EXPECT_EQ(DrawImageAt(INT_MAX, INT_MIN, handle, 1), 0);
}

TEST_F(ImagesTest, CenteredDrawScalesRotatesAndMirrorsAboutTheCentre) {
    const int handle = LoadImageFile(Bands().c_str(), 0);
    const double pi = std::numbers::pi;
    // The 8 by 4 image centred at (100,100) spans x 96..103 and y 98..101. Doubled it spans
    // 92..107 and 96..103, and halved 98..101 and 99..100, so (97,99) is outside. A quarter turn
    // clockwise makes it 4 wide and 8 tall, with the red end at the top. A negative scale flips
    // it, as mirroring does.
    const struct {
        const char *what;
        double scale;
        double angle;
        int mirror;
        int x, y;
        Uint32 expected;
    } cases[] = {
        {"natural, left end", 1.0, 0.0, 0, 96, 98, kRed},
        {"natural, right end", 1.0, 0.0, 0, 103, 101, kWhite},
        {"natural, outside", 1.0, 0.0, 0, 104, 100, kBlack},
        {"mirrored, left end", 1.0, 0.0, 1, 96, 98, kWhite},
        {"mirrored, right end", 1.0, 0.0, 1, 103, 101, kRed},
        {"double, left end", 2.0, 0.0, 0, 92, 96, kRed},
        {"double, right end", 2.0, 0.0, 0, 107, 103, kWhite},
        {"half, left end", 0.5, 0.0, 0, 98, 99, kRed},
        {"half, outside", 0.5, 0.0, 0, 97, 99, kBlack},
        {"half turn, left end", 1.0, pi, 0, 96, 99, kWhite},
        {"quarter turn clockwise, top", 1.0, pi / 2, 0, 99, 97, kRed},
        {"quarter turn clockwise, bottom", 1.0, pi / 2, 0, 99, 102, kWhite},
        {"negative scale, left end", -1.0, 0.0, 0, 96, 99, kWhite},
    };
    for (const auto &c : cases) {
        // Cleared to black each time, so pixels outside the image read black.
        Fill(kBlack);
        ASSERT_EQ(DrawImageCentered(100, 100, c.scale, c.angle, handle, 1, c.mirror), 0) << c.what;
        EXPECT_EQ(Pixel(c.x, c.y), c.expected) << c.what;
    }
}

TEST_F(ImagesTest, CenteredDrawRefusesUnusableScales) {
    const int handle = LoadImageFile(Bands().c_str(), 0);
    Fill(kBlack);
    // NaN scale, an infinite angle and a huge scale are refused; scale 0 succeeds but draws
    // nothing.
    EXPECT_EQ(DrawImageCentered(100, 100, std::nan(""), 0.0, handle, 1, 0), -1);
    EXPECT_EQ(DrawImageCentered(100, 100, 1.0, INFINITY, handle, 1, 0), -1);
    EXPECT_EQ(DrawImageCentered(100, 100, 1e9, 0.0, handle, 1, 0), -1);
    EXPECT_EQ(DrawImageCentered(100, 100, 0.0, 0.0, handle, 1, 0), 0);
    EXPECT_EQ(Pixel(100, 100), kBlack);
}

TEST_F(ImagesTest, CellsAreCutLeftToRightThenTopToBottom) {
    // Four 2 by 2 quadrants: red and green on top, blue and white below.
    const std::string path = WritePng("grid.png", 4, 4, [](int x, int y) {
        const Uint32 colours[] = {kRed, kGreen, kBlue, kWhite};
        return colours[(y / 2) * 2 + x / 2];
    });
    int handles[3] = {0, 0, 0};
    // Three cells of a 2 by 2 grid of 2 by 2 cells; numbering goes across first, so cell 2 is the
    // bottom-left blue and the white one is left out.
    ASSERT_EQ(LoadImageCells(path.c_str(), 3, 2, 2, 2, 2, handles, 0), 0);
    const Uint32 expected[] = {kRed, kGreen, kBlue};
    for (int i = 0; i < 3; ++i) {
        ASSERT_GT(handles[i], 0);
        Fill(kBlack);
        ASSERT_EQ(DrawImageAt(0, 0, handles[i], 1), 0);
        EXPECT_EQ(Pixel(0, 0), expected[i]) << "cell " << i;
        EXPECT_EQ(Pixel(1, 1), expected[i]) << "cell " << i;
        EXPECT_EQ(Pixel(2, 0), kBlack) << "a cell is only its own size";
    }
}

TEST_F(ImagesTest, AStripOfTwoCellsFillsBothHandles) {
    const std::string path =
        WritePng("strip.png", 128, 64, [](int x, int) { return x < 64 ? kRed : kBlue; });
    int handles[2] = {0, 0};
    ASSERT_EQ(LoadImageCells(path.c_str(), 2, 2, 1, 64, 64, handles, 0), 0);
    EXPECT_NE(handles[0], handles[1]);
    ASSERT_EQ(DrawImageCentered(100, 100, 1.0, 0.0, handles[1], 1, 0), 0);
    // The 64 by 64 blue cell centred at (100,100) spans 68..131 on both axes.
    EXPECT_EQ(Pixel(68, 68), kBlue);
    EXPECT_EQ(Pixel(131, 131), kBlue);
    EXPECT_EQ(Pixel(132, 131), kWhite);
}

TEST_F(ImagesTest, CellsThatDoNotFitFailAndLeaveEveryHandleInvalid) {
    const std::string narrow = Solid("narrow.png", 127, 64, kRed);
    const std::string wide = Solid("wide.png", 128, 64, kRed);
    // Each case breaks one rule: the grid exceeds the image, too many cells, zero across, a
    // negative size, a width that overflows when multiplied by across, or no file.
    const struct {
        const char *what;
        const std::string &path;
        int count, across, down, width, height;
    } cases[] = {
        {"a pixel too narrow", narrow, 2, 2, 1, 64, 64},
        {"a pixel too short", wide, 2, 2, 1, 64, 65},
        {"more cells than the grid", wide, 3, 2, 1, 64, 64},
        {"no cells across", wide, 2, 0, 1, 64, 64},
        {"negative cell size", wide, 2, 2, 1, -64, 64},
        {"grid size overflows", wide, 2, 2, 1, INT_MAX, 64},
        {"missing file", kDir + "missing.png", 2, 2, 1, 64, 64},
    };
    for (const auto &c : cases) {
        // Filled with 7 first, so the test proves that each of the count entries is overwritten
        // with -1.
        int handles[3] = {7, 7, 7};
        EXPECT_EQ(LoadImageCells(c.path.c_str(), c.count, c.across, c.down, c.width, c.height,
                                 handles, 0),
                  -1)
            << c.what;
        for (int i = 0; i < c.count; ++i) {
            EXPECT_EQ(handles[i], -1) << c.what << ", element " << i;
        }
    }
    // Nothing of the failed loads stays behind in the table: the next image
    // takes its first slot, and the slot after it holds nothing.
    const int handle = LoadImageFile(wide.c_str(), 0);
    // The check reads a handle's slot as (handle - 1) % 4096, so 0 means the first slot, which the
    // failed loads must have left free.
    EXPECT_EQ((handle - 1) % 4096, 0);
    // handle + 1 would name the second slot, which must still be empty.
    EXPECT_EQ(DrawImageAt(0, 0, handle + 1, 1), -1);
}

TEST_F(ImagesTest, UnreadableFilesFailWithALogLine) {
    std::filesystem::create_directories(kDir);
    const std::string valid = Solid("valid.png", 8, 8, kRed);
    const std::string truncated = kDir + "truncated.png";
    {
        std::ifstream in(valid, std::ios::binary);
        std::vector<char> bytes(40);
        in.read(bytes.data(), 40);
        // 40 bytes hold the 8-byte signature and the 25-byte IHDR chunk, and cut into the chunk
        // after them.
        std::ofstream(truncated, std::ios::binary).write(bytes.data(), 40);
    }
    const std::string bmp = kDir + "really-a-bmp.png";
    SDL_Surface *surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    // A real BMP under a .png name, written from a zeroed 4 by 4 surface.
    SDL_SaveBMP(surface, bmp.c_str());
    SDL_FreeSurface(surface);
    const std::string empty = kDir + "empty.png";
    // A file of zero bytes.
    std::ofstream(empty).close();

    for (const std::string &path : {kDir + "missing.png", truncated, bmp, empty}) {
        EXPECT_EQ(LoadImageFile(path.c_str(), 0), -1) << path;
        // Each failure must leave a log line naming the path in quotes.
        EXPECT_NE(LastLogLine("picture \"" + path + "\" not loaded"), "") << path;
    }
    // A null path and an empty path are refused too.
    EXPECT_EQ(LoadImageFile(nullptr, 0), -1);
    EXPECT_EQ(LoadImageFile("", 0), -1);
}

// A chunk that claims more bytes than the file holds: the decoder would read
// on past the end, garbage in, for seconds.
TEST_F(ImagesWallClock, AChunkLongerThanTheFileIsRefusedAtOnce) {
    const std::string valid = WritePng("noise.png", 64, 64, [](int x, int y) {
        // The colour is a hash of x and y with alpha forced to opaque.
        return 0xFF000000u | static_cast<Uint32>((x * 7919 + y * 104729) * 2654435761u >> 8);
    });
    std::ifstream in(valid, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string tag = "IDAT";
    const auto idat = std::search(bytes.begin(), bytes.end(), tag.begin(), tag.end());
    ASSERT_NE(idat, bytes.end());
    // A big-endian length far beyond the file's end.
    const char overlong[4] = {0x00, 0x0A, 0x72, 0x49};
    // The four bytes before the type are the chunk's length field.
    std::copy(std::begin(overlong), std::end(overlong), idat - 4);
    const std::string path = kDir + "overlong-chunk.png";
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<long>(bytes.size()));

    // And one found by fuzzing that took the decoder nine seconds.
    const std::string found =
        std::string(std::getenv("TAV_SOURCE_DIR")) + "/tests/platform/fixtures/overlong-idat.png";

    for (const std::string &file : {path, found}) {
        const Uint64 start = SDL_GetTicks64();
        EXPECT_EQ(LoadImageFile(file.c_str(), 0), -1) << file;
        // Refusal must come within 500 ms, and the log line naming the file must say "cut short".
        EXPECT_LT(SDL_GetTicks64() - start, 500u) << file;
        EXPECT_NE(LastLogLine(file).find("cut short"), std::string::npos) << file;
    }
}

TEST_F(ImagesTest, ImagesOverTheSizeLimitAreRefusedBeforeDecoding) {
    const struct {
        int width, height;
        bool loads;
    } cases[] = {{4096, 2, true}, {4097, 1, false}, {1, 4097, false}};
    for (const auto &c : cases) {
        const std::string name =
            "size-" + std::to_string(c.width) + "x" + std::to_string(c.height) + ".png";
        const std::string path = Solid(name, c.width, c.height, kRed);
        const int handle = LoadImageFile(path.c_str(), 0);
        EXPECT_EQ(handle > 0, c.loads) << name;
        if (!c.loads) {
            // A refused size is logged with "outside".
            EXPECT_NE(LastLogLine(path).find("outside"), std::string::npos) << name;
        }
    }
}

// Fifteen pictures of the largest size once held the start for most of a
// minute. A run decodes two of them at most; after that every picture is
// refused before decoding, until the platform starts again.
TEST_F(ImagesWallClock, PicturesPastTheRunsBudgetAreRefusedUntilTheNextStart) {
    const std::string largest = Solid("largest.png", 4096, 4096, kRed);
    const std::string small = Solid("small.png", 128, 64, kRed);
    // Two largest pictures fit the run's budget.
    ASSERT_GT(LoadImageFile(largest.c_str(), 0), 0);
    ASSERT_GT(LoadImageFile(largest.c_str(), 0), 0);
    // Once the budget is spent, even a small picture is refused, within 100 ms, with a log line
    // saying "budget".
    for (const std::string &path : {largest, small}) {
        const Uint64 start = SDL_GetTicks64();
        EXPECT_EQ(LoadImageFile(path.c_str(), 0), -1) << path;
        EXPECT_LT(SDL_GetTicks64() - start, 100u) << path;
        EXPECT_NE(LastLogLine(path).find("budget"), std::string::npos) << path;
    }
    int cells[2] = {0, 0};
    // Cutting cells falls under the same budget.
    EXPECT_EQ(LoadImageCells(small.c_str(), 2, 2, 1, 64, 64, cells, 0), -1);

    // A new start restores the budget, for whole pictures and cells alike.
    EndPlatform();
    ASSERT_EQ(StartPlatform(), 0);
    EXPECT_GT(LoadImageFile(largest.c_str(), 0), 0);
    EXPECT_EQ(LoadImageCells(small.c_str(), 2, 2, 1, 64, 64, cells, 0), 0);
}

TEST_F(ImagesTest, InvalidHandlesAreNoOps) {
    const int handle = LoadImageFile(Solid("red.png", 4, 4, kRed).c_str(), 0);
    ASSERT_GT(handle, 0);
    ASSERT_EQ(ReleaseImage(handle, 0), 0);
    // A released handle, the handle after it, 0, negatives, 4097 and the int extremes are all
    // refused; releasing twice fails.
    for (const int bad : {0, -1, handle, handle + 1, 4097, INT_MAX, INT_MIN}) {
        EXPECT_EQ(DrawImageAt(0, 0, bad, 1), -1) << bad;
        EXPECT_EQ(DrawImageCentered(10, 10, 1.0, 0.0, bad, 1, 0), -1) << bad;
        EXPECT_EQ(ReleaseImage(bad, 0), -1) << bad;
    }
    // Failed draws leave the screen untouched.
    EXPECT_EQ(Pixel(0, 0), kWhite);
    EXPECT_EQ(Pixel(10, 10), kWhite);
}

TEST_F(ImagesTest, AReleasedHandleNeverNamesALaterImage) {
    const std::string red = Solid("red.png", 4, 4, kRed);
    const std::string blue = Solid("blue.png", 4, 4, kBlue);
    const int old = LoadImageFile(red.c_str(), 0);
    ASSERT_EQ(ReleaseImage(old, 0), 0);
    const int later = LoadImageFile(blue.c_str(), 0);
    // A slot freed by release is given out under a new handle, so the old one stays invalid.
    EXPECT_NE(later, old);
    EXPECT_EQ(DrawImageAt(0, 0, old, 1), -1);
    EXPECT_EQ(Pixel(0, 0), kWhite);
}

TEST_F(ImagesTest, ImagesGoWithTheEndOfThePlatform) {
    const int handle = LoadImageFile(Solid("red.png", 4, 4, kRed).c_str(), 0);
    EndPlatform();
    // Ending the platform voids every handle, and a new start does not bring them back.
    EXPECT_EQ(DrawImageAt(0, 0, handle, 1), -1);
    EXPECT_EQ(ReleaseImage(handle, 0), -1);
    ASSERT_EQ(StartPlatform(), 0);
    EXPECT_EQ(DrawImageAt(0, 0, handle, 1), -1);
}

TEST_F(ImagesTest, BoxFillsFromTheFirstCornerUpToTheSecond) {
    // The second corner is exclusive: the box fills x 10..29 and y 20..39.
    ASSERT_EQ(DrawBoxArea(10, 20, 30, 40, PackColor(255, 0, 0), 1), 0);
    EXPECT_EQ(Pixel(10, 20), kRed);
    EXPECT_EQ(Pixel(29, 39), kRed);
    EXPECT_EQ(Pixel(30, 39), kWhite);
    EXPECT_EQ(Pixel(29, 40), kWhite);
    EXPECT_EQ(Pixel(9, 20), kWhite);
}

TEST_F(ImagesTest, EmptyOrInvertedBoxesDrawNothing) {
    const struct {
        int x1, y1, x2, y2, fill;
    } cases[] = {
        {50, 50, 50, 60, 1}, {50, 50, 60, 50, 1}, {60, 50, 50, 60, 1},
        {50, 60, 60, 50, 1}, {50, 50, 50, 60, 0}, {60, 60, 50, 50, 0},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(DrawBoxArea(c.x1, c.y1, c.x2, c.y2, PackColor(255, 0, 0), c.fill), 0);
    }
    // Checks a margin of two pixels round every case.
    for (int x = 48; x < 62; ++x) {
        for (int y = 48; y < 62; ++y) {
            ASSERT_EQ(Pixel(x, y), kWhite) << x << "," << y;
        }
    }
}

TEST_F(ImagesTest, OutlineDrawsOnlyTheEdgePixels) {
    // The outline runs along x 10..19 and y 10..15, with its interior left white.
    ASSERT_EQ(DrawBoxArea(10, 10, 20, 16, PackColor(0, 0, 255), 0), 0);
    EXPECT_EQ(Pixel(10, 10), kBlue);
    EXPECT_EQ(Pixel(19, 10), kBlue);
    EXPECT_EQ(Pixel(10, 15), kBlue);
    EXPECT_EQ(Pixel(19, 15), kBlue);
    EXPECT_EQ(Pixel(15, 13), kWhite);
    EXPECT_EQ(Pixel(20, 10), kWhite);
    EXPECT_EQ(Pixel(10, 16), kWhite);
}

TEST_F(ImagesTest, FarOffBoxesAreClippedToTheScreen) {
    // Clipped to the full width and to rows 0..4.
    ASSERT_EQ(DrawBoxArea(INT_MIN, INT_MIN, INT_MAX, 5, PackColor(0, 0, 255), 1), 0);
    EXPECT_EQ(Pixel(639, 4), kBlue);
    EXPECT_EQ(Pixel(639, 5), kWhite);
    // The outline's far edges lie off the screen, so only its top row shows.
    ASSERT_EQ(DrawBoxArea(-5, 100, INT_MAX, INT_MAX, PackColor(255, 0, 0), 0), 0);
    EXPECT_EQ(Pixel(320, 100), kRed);
    EXPECT_EQ(Pixel(0, 101), kWhite);
    EXPECT_EQ(Pixel(639, 101), kWhite);
}

TEST_F(ImagesTest, SelectedBlendAppliesToBoxesAndImagesUntilTurnedOff) {
    const int red = LoadImageFile(Solid("red.png", 4, 4, kRed).c_str(), 0);
    // Alpha 150 then applies to every draw, boxes and both image modes included.
    ASSERT_EQ(SelectBlend(1, 150), 0);
    EXPECT_EQ(plat::BlendAlpha(), 150);
    ASSERT_EQ(DrawBoxArea(0, 0, 10, 10, PackColor(0, 0, 0), 1), 0);
    ASSERT_EQ(DrawImageAt(20, 0, red, 1), 0);
    ASSERT_EQ(DrawImageAt(30, 0, red, 0), 0);
    ASSERT_EQ(SelectBlend(0, 0), 0);
    EXPECT_EQ(plat::BlendAlpha(), 255);
    ASSERT_EQ(DrawBoxArea(40, 0, 50, 10, PackColor(0, 0, 0), 1), 0);

    // White under black at 150/255 keeps 105/255 of the white.
    const Uint32 box = Pixel(5, 5);
    EXPECT_NEAR(static_cast<int>(box & 0xFF), 105, 2);
    EXPECT_NEAR(static_cast<int>((box >> 16) & 0xFF), 105, 2);
    for (const int x : {21, 31}) {
        const Uint32 image = Pixel(x, 1);
        // Red over white keeps red at 255 and blends blue to about 105, for the copy-mode draw at
        // x 31 too.
        EXPECT_EQ((image >> 16) & 0xFF, 255u);
        EXPECT_NEAR(static_cast<int>(image & 0xFF), 105, 2) << x;
    }
    // After mode 0 the box is fully opaque black.
    EXPECT_EQ(Pixel(45, 5), kBlack);
}

TEST_F(ImagesTest, OnlyBlendModesZeroAndOneAreKnown) {
    // An alpha of 400 is accepted and gives 255.
    EXPECT_EQ(SelectBlend(1, 400), 0);
    EXPECT_EQ(plat::BlendAlpha(), 255);
    EXPECT_EQ(SelectBlend(1, 100), 0);
    // Mode 2 fails and leaves the alpha from the previous call, 100.
    EXPECT_EQ(SelectBlend(2, 50), -1);
    EXPECT_EQ(plat::BlendAlpha(), 100);
}

// Packs into 0x00RRGGBB with each channel clamped to 0..255: 300 gives FF and -5 gives 00.
TEST(PackColor, PacksRedGreenBlueAsZeroRedGreenBlue) {
    const struct {
        int r, g, b;
        unsigned int expected;
    } cases[] = {
        {255, 0, 0, 0xFF0000u},     {0, 255, 0, 0x00FF00u},
        {0, 0, 255, 0x0000FFu},     {1, 2, 3, 0x010203u},
        {150, 150, 150, 0x969696u}, {300, -5, 128, 0xFF0080u}, // out-of-range channels are clamped
    };
    for (const auto &c : cases) {
        EXPECT_EQ(PackColor(c.r, c.g, c.b), c.expected) << c.r << "," << c.g << "," << c.b;
    }
}
