// The picture reader: every form of PNG decoded to the pixels the game drew
// from it before (SDL_image's), streams that end too soon refused, and
// libpng's warnings kept in Log.txt.
#include "platform/file/PngReader.h"

#include "tests/platform/FixtureFile.h"
#include "tests/platform/GameWindow.h"
#include "tests/platform/HostilePng.h"
#include "tests/platform/LogFile.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

using hostile::Bytes;
using hostile::PictureForm;

std::vector<Uint32> PixelsOf(SDL_Surface *surface) {
    std::vector<Uint32> pixels;
    if (surface == nullptr) {
        return pixels;
    }
    for (int y = 0; y < surface->h; ++y) {
        const auto *row = reinterpret_cast<const Uint32 *>(
            static_cast<const Uint8 *>(surface->pixels) + y * surface->pitch);
        pixels.insert(pixels.end(), row, row + surface->w);
    }
    SDL_FreeSurface(surface);
    return pixels;
}

// The pixels as 0xAARRGGBB, or none when the file is refused, and why.
std::vector<Uint32> Decoded(const Bytes &png, std::string *reason = nullptr) {
    std::string why;
    plat::PngSize size;
    plat::SurfacePtr surface;
    if (plat::CheckPngLayout(png, size, why)) {
        plat::DecodePng(png, "test.png", surface, why);
    }
    if (reason != nullptr) {
        *reason = why;
    }
    return PixelsOf(surface.release());
}

// As the layer decoded pictures before, through SDL_image.
std::vector<Uint32> DecodedBySdlImage(const Bytes &png) {
    SDL_RWops *memory = SDL_RWFromConstMem(png.data(), static_cast<int>(png.size()));
    SDL_Surface *decoded = IMG_LoadPNG_RW(memory);
    SDL_RWclose(memory);
    SDL_Surface *argb = decoded != nullptr
                            ? SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0)
                            : nullptr;
    SDL_FreeSurface(decoded);
    return PixelsOf(argb);
}

// A picture of 13 x 11 noise: odd sizes, so that rows end inside a byte and
// every interlace pass has pixels.
Bytes NoisePicture(int colourType, int depth, int interlace, const Bytes &paletteAlpha = {}) {
    PictureForm form;
    form.header = {13, 11, depth, colourType, interlace};
    form.paletteAlpha = paletteAlpha;
    return hostile::Picture(form, hostile::Noise(hostile::RowBytes(form.header) * 11, 5));
}

// A picture of one row whose samples are given, in the file's own bytes.
Bytes OneRow(int colourType, int depth, std::uint32_t width, int transparentValue,
             const Bytes &samples) {
    PictureForm form;
    form.header = {width, 1, depth, colourType, PNG_INTERLACE_NONE};
    form.transparentValue = transparentValue;
    return hostile::Picture(form, samples);
}

// The last row of an 8 x 8 RGBA picture as its stream holds it, interlaced
// or not: a filter byte and 8 pixels.
constexpr std::size_t kLastRowBytes = 1 + 8 * 4;

// An 8 x 8 RGBA picture of noise.
Bytes Square(int interlace) {
    PictureForm form;
    form.header = {8, 8, 8, PNG_COLOR_TYPE_RGBA, interlace};
    return hostile::Picture(form, hostile::Noise(8 * 8 * 4, 3));
}

// The picture with its chunks changed.
template <typename Change> Bytes WithChunksChanged(const Bytes &png, Change change) {
    std::vector<hostile::Chunk> chunks = hostile::ChunksOf(png);
    for (hostile::Chunk &chunk : chunks) {
        change(chunk);
    }
    return hostile::Assemble(chunks);
}

// Whatever the test writes on stderr meanwhile, kept in a file.
class CCapturedStderr {
public:
    CCapturedStderr() : mSaved(dup(STDERR_FILENO)) {
        std::fflush(stderr);
        const int file = open(kFile, O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(file, STDERR_FILENO);
        close(file);
    }
    ~CCapturedStderr() { Release(); }
    CCapturedStderr(const CCapturedStderr &) = delete;
    CCapturedStderr &operator=(const CCapturedStderr &) = delete;

    std::string Text() {
        Release();
        std::ifstream file(kFile);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

private:
    static constexpr const char *kFile = "captured-stderr.txt";

    void Release() {
        if (mSaved >= 0) {
            std::fflush(stderr);
            dup2(mSaved, STDERR_FILENO);
            close(mSaved);
            mSaved = -1;
        }
    }

    int mSaved;
};

} // namespace

TEST(PngReader, EveryFormDecodesAsSdlImageDecodedIt) {
    const struct {
        const char *what;
        int colourType, depth;
        Bytes paletteAlpha;
    } forms[] = {
        {"grey, 1 bit", PNG_COLOR_TYPE_GRAY, 1, {}},
        {"grey, 2 bits", PNG_COLOR_TYPE_GRAY, 2, {}},
        {"grey, 4 bits", PNG_COLOR_TYPE_GRAY, 4, {}},
        {"grey, 8 bits", PNG_COLOR_TYPE_GRAY, 8, {}},
        {"grey, 16 bits", PNG_COLOR_TYPE_GRAY, 16, {}},
        {"colour, 8 bits", PNG_COLOR_TYPE_RGB, 8, {}},
        {"colour, 16 bits", PNG_COLOR_TYPE_RGB, 16, {}},
        {"palette, 1 bit", PNG_COLOR_TYPE_PALETTE, 1, {}},
        {"palette, 2 bits", PNG_COLOR_TYPE_PALETTE, 2, {}},
        {"palette, 4 bits", PNG_COLOR_TYPE_PALETTE, 4, {}},
        {"palette, 8 bits", PNG_COLOR_TYPE_PALETTE, 8, {}},
        {"palette with one clear entry", PNG_COLOR_TYPE_PALETTE, 2, {255, 0}},
        {"palette with see-through entries", PNG_COLOR_TYPE_PALETTE, 8, {255, 0, 128, 7}},
        {"grey and alpha, 8 bits", PNG_COLOR_TYPE_GRAY_ALPHA, 8, {}},
        {"grey and alpha, 16 bits", PNG_COLOR_TYPE_GRAY_ALPHA, 16, {}},
        {"colour and alpha, 8 bits", PNG_COLOR_TYPE_RGBA, 8, {}},
        {"colour and alpha, 16 bits", PNG_COLOR_TYPE_RGBA, 16, {}},
    };
    for (const auto &form : forms) {
        for (const int interlace : {PNG_INTERLACE_NONE, PNG_INTERLACE_ADAM7}) {
            SCOPED_TRACE(std::string(form.what) + (interlace != 0 ? ", interlaced" : ""));
            const Bytes png =
                NoisePicture(form.colourType, form.depth, interlace, form.paletteAlpha);
            const std::vector<Uint32> expected = DecodedBySdlImage(png);
            ASSERT_EQ(expected.size(), 13u * 11u);
            EXPECT_EQ(Decoded(png), expected);
        }
    }
}

// SDL_image read these wrongly (grey came out in false colours, and a 16-bit
// value was matched on its low byte alone): exactly the pixels of the value
// are clear, keeping their colour.
TEST(PngReader, ATransparentSampleValueBecomesClear) {
    const struct {
        const char *what;
        int colourType, depth;
        std::uint32_t width;
        int value;
        Bytes samples;
        std::vector<Uint32> expected;
    } cases[] = {
        {"grey, 2 bits",
         PNG_COLOR_TYPE_GRAY,
         2,
         4,
         2,
         {0x1B}, // 0, 1, 2, 3
         {0xFF000000, 0xFF555555, 0x00AAAAAA, 0xFFFFFFFF}},
        {"grey, 16 bits",
         PNG_COLOR_TYPE_GRAY,
         16,
         3,
         0x0101,
         {1, 1, 1, 0, 1, 0xFF},
         {0x00010101, 0xFF010101, 0xFF010101}},
        {"colour, 8 bits",
         PNG_COLOR_TYPE_RGB,
         8,
         2,
         1,
         {1, 1, 1, 1, 1, 2},
         {0x00010101, 0xFF010102}},
        {"colour, 16 bits",
         PNG_COLOR_TYPE_RGB,
         16,
         2,
         0x0101,
         {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0},
         {0x00010101, 0xFF010101}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Decoded(OneRow(c.colourType, c.depth, c.width, c.value, c.samples)), c.expected)
            << c.what;
    }
}

// The reader stops inflating at the end of the picture's last row, so it
// must see that row come: a stream that ends before it is refused, as are
// damaged ones, and one with more than the rows loads.
TEST(PngReader, AStreamMustHoldEveryRow) {
    const Bytes square = Square(PNG_INTERLACE_NONE);
    const Bytes interlaced = Square(PNG_INTERLACE_ADAM7);
    auto same = [](Bytes &) {};
    auto dropLastRow = [](Bytes &rows) { rows.resize(rows.size() - kLastRowBytes); };
    auto addRow = [](Bytes &rows) { rows.insert(rows.end(), kLastRowBytes, 0); };
    auto inIdat = [](auto change) {
        return [change](hostile::Chunk &chunk) {
            if (chunk.type == "IDAT") {
                change(chunk);
            }
        };
    };
    const Bytes cut = WithChunksChanged(
        square, inIdat([](hostile::Chunk &idat) { idat.data.resize(idat.data.size() / 2); }));
    const Bytes wrongCheck =
        WithChunksChanged(square, inIdat([](hostile::Chunk &idat) { idat.data.back() ^= 1; }));
    const Bytes damaged =
        WithChunksChanged(square, inIdat([](hostile::Chunk &idat) { idat.badCrc = true; }));

    const struct {
        const char *what;
        Bytes png;
        const char *reason; // nullptr: it loads
    } cases[] = {
        {"every row", hostile::WithRows(square, same), nullptr},
        {"a row short", hostile::WithRows(square, dropLastRow), "ends before its last row"},
        {"interlaced, every row", hostile::WithRows(interlaced, same), nullptr},
        {"interlaced, the last pass a row short", hostile::WithRows(interlaced, dropLastRow),
         "ends before its last row"},
        {"a row more", hostile::WithRows(square, addRow), nullptr},
        {"interlaced, a row more", hostile::WithRows(interlaced, addRow), nullptr},
        {"the stream cut in half", cut, "Not enough compressed data"},
        {"a wrong check at the stream's end", wrongCheck, "ends before its last row"},
        {"a damaged IDAT", damaged, "CRC error"},
    };
    for (const auto &c : cases) {
        std::string reason;
        const std::vector<Uint32> pixels = Decoded(c.png, &reason);
        if (c.reason == nullptr) {
            EXPECT_EQ(pixels.size(), 64u) << c.what << ": " << reason;
        } else {
            EXPECT_TRUE(pixels.empty()) << c.what;
            EXPECT_NE(reason.find(c.reason), std::string::npos) << c.what << ": " << reason;
        }
    }
}

// Below the bound every legitimate stream stays; above it the file is
// refused before a byte is inflated.
TEST(PngReader, CompressedDataBeyondWhatTheRowsCouldTakeIsRefused) {
    const Bytes stored = [] {
        PictureForm form;
        form.header = {4096, 2};
        form.level = 0;
        return hostile::Picture(form, hostile::Noise(4096 * 2 * 4, 9));
    }();
    const struct {
        const char *what;
        Bytes png;
        bool passes;
    } cases[] = {
        {"4096 x 2 of noise, stored", stored, true},
        {"1 x 1 over 2 KB of zeros", hostile::ZeroIdatBomb({1, 1}, 2000), false},
        {"4096 x 2 over its own stream and 6 KB more",
         hostile::WithChunks(stored, {{"IDAT", hostile::ZlibBomb(0, 6000)}}), false},
    };
    for (const auto &c : cases) {
        std::string reason;
        plat::PngSize size;
        EXPECT_EQ(plat::CheckPngLayout(c.png, size, reason), c.passes) << c.what;
        if (!c.passes) {
            EXPECT_NE(reason.find("compressed pixel data"), std::string::npos) << reason;
        }
    }
}

TEST(PngReaderWarnings, GoToLogTxtUnderTheFilesNameAndNotToStderr) {
    ASSERT_TRUE(StartGameWindow());
    std::filesystem::create_directories("png-warnings");
    const std::string overlong = "png-warnings/a-row-too-many.png";
    const std::string damaged = "png-warnings/damaged-chunks.png";
    PictureForm form;
    form.header = {8, 8};
    fixture::WriteBytes(overlong,
                        hostile::WithRows(hostile::Picture(form, hostile::Noise(8 * 8 * 4, 3)),
                                          [](Bytes &rows) { rows.insert(rows.end(), 33, 0); }));
    fixture::WriteBytes(damaged, hostile::DamagedChunks(1000));

    CCapturedStderr captured;
    EXPECT_GT(LoadImageFile(overlong.c_str(), 0), 0);
    EXPECT_GT(LoadImageFile(damaged.c_str(), 0), 0);
    const std::string written = captured.Text();
    EndPlatform();

    EXPECT_EQ(written, "");
    EXPECT_NE(LastLogLine(overlong).find("Extra compressed data"), std::string::npos)
        << LastLogLine(overlong);
    // A thousand warnings make one line.
    const std::string line = LastLogLine(damaged);
    EXPECT_NE(line.find("CRC error, and 999 more"), std::string::npos) << line;
    std::ifstream log("Log.txt");
    int lines = 0;
    for (std::string text; std::getline(log, text);) {
        lines += text.find(damaged) != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(lines, 1);
}
