#include "platform/file/PngReader.h"

#include "platform/core/Core.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <iterator>

namespace plat {
namespace {

// The decoded rows are laid out for ARGB8888 as a little-endian machine
// holds it in memory: blue, green, red, alpha.
static_assert(SDL_BYTEORDER == SDL_LIL_ENDIAN);

using Bytes = std::vector<unsigned char>;

std::uint32_t ReadBigEndian(const unsigned char *bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

std::string Describe(const std::string &problem, const PngSize &size) {
    return problem + " (" + std::to_string(size.width) + " x " + std::to_string(size.height) +
           " in its header)";
}

// Bits a pixel for the header's colour type and bit depth, or 0 for a pair
// that PNG does not have.
int BitsPerPixel(int colourType, int depth) {
    const bool anyDepth = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    switch (colourType) {
    case PNG_COLOR_TYPE_GRAY:
        return anyDepth ? depth : 0;
    case PNG_COLOR_TYPE_PALETTE:
        return anyDepth && depth != 16 ? depth : 0;
    case PNG_COLOR_TYPE_RGB:
        return depth == 8 || depth == 16 ? 3 * depth : 0;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return depth == 8 || depth == 16 ? 2 * depth : 0;
    case PNG_COLOR_TYPE_RGBA:
        return depth == 8 || depth == 16 ? 4 * depth : 0;
    default:
        return 0;
    }
}

// What the header's rows take before compression: each row is its filter
// byte and its pixels' bytes, over the seven passes of an interlaced picture,
// where an empty pass has no rows at all.
struct RawSize {
    std::uint64_t bytes = 0;
    std::uint64_t rows = 0;
};

void AddRows(RawSize &raw, std::uint64_t width, std::uint64_t rows, int bits) {
    if (width > 0) {
        raw.bytes += rows * (1 + (width * static_cast<std::uint64_t>(bits) + 7) / 8);
        raw.rows += rows;
    }
}

RawSize RawSizeOf(const PngSize &size, int bits, bool interlaced) {
    RawSize raw;
    if (!interlaced) {
        AddRows(raw, size.width, size.height, bits);
        return raw;
    }
    static constexpr struct {
        std::uint32_t x, y, stepX, stepY;
    } kPasses[7] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                    {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    for (const auto &pass : kPasses) {
        AddRows(raw, (size.width + pass.stepX - 1 - pass.x) / pass.stepX,
                (size.height + pass.stepY - 1 - pass.y) / pass.stepY, bits);
    }
    return raw;
}

// The most that a zlib stream of the rows can take: zlib's own bound for its
// least fitting settings (nine-bit fixed codes, or stored blocks of 127
// bytes), a little over an eighth more; 10 bytes a row for an encoder that
// begins a block at every row and flushes after it; and the stream's header
// and check. A hostile file puts gigabytes of zeros into a few megabytes
// behind a header of one pixel: it is refused at once.
std::uint64_t MostCompressed(const RawSize &raw) {
    return raw.bytes + (raw.bytes + 7) / 8 + (raw.bytes + 63) / 64 + 10 * (raw.rows + 1) + 6;
}

// Every chunk within the file up to the end chunk; compressed is what the
// pixel data chunks hold together.
bool CheckChunks(const Bytes &bytes, std::uint64_t &compressed, std::string &reason) {
    std::size_t chunk = 8;
    while (bytes.size() - chunk >= 12) {
        const std::size_t length = ReadBigEndian(&bytes[chunk]);
        if (length > bytes.size() - chunk - 12) {
            return Refuse("the file is cut short or damaged", reason);
        }
        if (std::equal(&bytes[chunk + 4], &bytes[chunk + 8], "IEND")) {
            return true;
        }
        if (std::equal(&bytes[chunk + 4], &bytes[chunk + 8], "IDAT")) {
            compressed += length;
        }
        chunk += 12 + length;
    }
    return Refuse("the file is cut short", reason);
}

// What libpng's callbacks share. Plain data only: an error jumps from libpng
// back to where the decode began, over the frames in between.
struct Decoding {
    std::uint32_t height;
    int lastPass; // 6 for an interlaced picture
    png_bytep *rows;
    bool complete; // the last row of the last pass is in
    char error[200];
    char warning[200];
    int warnings;
};

Decoding &Of(png_structp png) { return *static_cast<Decoding *>(png_get_error_ptr(png)); }

// A damaged file can warn once a chunk, millions of times: the first is kept
// and the rest counted, for one line in Log.txt.
void OnWarning(png_structp png, png_const_charp message) {
    if (Of(png).warnings++ == 0) {
        std::snprintf(Of(png).warning, sizeof Of(png).warning, "%s", message);
    }
}

[[noreturn]] void OnError(png_structp png, png_const_charp message) {
    std::snprintf(Of(png).error, sizeof Of(png).error, "%s", message);
    png_longjmp(png, 1);
}

// Every form of pixel becomes 8-bit blue, green, red and alpha.
void OnHeader(png_structp png, png_infop info) {
    png_set_expand(png); // palettes, grey of 1 to 4 bits, tRNS as alpha
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != std::size_t{png_get_image_width(png, info)} * 4) {
        png_error(png, "its pixels do not convert to 32 bits");
    }
}

// Each pass calls back for every row of the picture, the last pass at last.
void OnRow(png_structp png, png_bytep row, png_uint_32 number, int pass) {
    Decoding &decoding = Of(png);
    if (number < decoding.height) {
        png_progressive_combine_row(png, decoding.rows[number], row);
        decoding.complete = pass == decoding.lastPass && number + 1 == decoding.height;
    }
}

// Decodes the whole file into decoding's rows. The progressive reader stops
// inflating at the end of the last row, where the other would inflate all
// that follows to check it, for minutes in a hostile file. Chunks other than
// those the pixels need are skipped unread: compressed text and profiles can
// inflate to megabytes each, a thousand times over. libpng's errors jump
// back into this frame, which must hold nothing that needs destroying.
void Decode(png_structp png, png_infop info, const Bytes &bytes, Decoding &decoding) {
    if (setjmp(png_jmpbuf(png)) != 0) {
        return;
    }
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_progressive_read_fn(png, &decoding, OnHeader, OnRow, nullptr);
    png_process_data(png, info, const_cast<png_bytep>(bytes.data()), bytes.size());
}

void LogWarnings(const Decoding &decoding, const char *name) {
    if (decoding.warnings == 1) {
        LogLine("image %s: libpng warns: %s", name, decoding.warning);
    } else if (decoding.warnings > 1) {
        LogLine("image %s: libpng warns: %s, and %d more warnings", name, decoding.warning,
                decoding.warnings - 1);
    }
}

} // namespace

bool CheckPngLayout(const Bytes &bytes, PngSize &size, std::string &reason) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 33 ||
        !std::equal(std::begin(kSignature), std::end(kSignature), bytes.data()) ||
        ReadBigEndian(&bytes[8]) != 13 || !std::equal(&bytes[12], &bytes[16], "IHDR")) {
        reason = "not a PNG file";
        if (bytes.size() >= 24) {
            size = {ReadBigEndian(&bytes[16]), ReadBigEndian(&bytes[20])};
            reason = Describe(reason, size);
        }
        return false;
    }
    size = {ReadBigEndian(&bytes[16]), ReadBigEndian(&bytes[20])};
    if (size.width == 0 || size.height == 0 || size.width > kMaxPngSide ||
        size.height > kMaxPngSide) {
        return Refuse(Describe("its size is outside 1 x 1 to 4096 x 4096", size), reason);
    }
    const int bits = BitsPerPixel(bytes[25], bytes[24]);
    if (bits == 0) {
        return Refuse(
            Describe("its header gives a colour type and depth that PNG has not got", size),
            reason);
    }
    std::uint64_t compressed = 0;
    if (!CheckChunks(bytes, compressed, reason)) {
        return Refuse(Describe(reason, size), reason);
    }
    const std::uint64_t most = MostCompressed(RawSizeOf(size, bits, bytes[28] != 0));
    if (compressed > most) {
        return Refuse(Describe("its compressed pixel data, " + std::to_string(compressed) +
                                   " bytes, is more than its rows could take, " +
                                   std::to_string(most) + " bytes at most",
                               size),
                      reason);
    }
    return true;
}

bool DecodePng(const Bytes &bytes, const char *name, SurfacePtr &decoded, std::string &reason) {
    const std::uint32_t width = ReadBigEndian(&bytes[16]);
    const std::uint32_t height = ReadBigEndian(&bytes[20]);
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(
        0, static_cast<int>(width), static_cast<int>(height), 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) {
        return Refuse(SDL_GetError(), reason);
    }
    std::vector<png_bytep> rows(height);
    for (std::uint32_t y = 0; y < height; ++y) {
        rows[y] = static_cast<png_bytep>(surface->pixels) + std::size_t{y} * surface->pitch;
    }
    Decoding decoding{height, bytes[28] != 0 ? 6 : 0, rows.data(), false, "", "", 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &decoding, OnError, OnWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    const bool started = info != nullptr;
    if (started) {
        Decode(png, info, bytes, decoding);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    LogWarnings(decoding, name);
    if (!decoding.complete || decoding.error[0] != 0) {
        return Refuse(decoding.error[0] != 0 ? decoding.error
                      : !started             ? "libpng could not start"
                                             : "its compressed pixel data ends before its last row",
                      reason);
    }
    decoded = std::move(surface);
    return true;
}

} // namespace plat
