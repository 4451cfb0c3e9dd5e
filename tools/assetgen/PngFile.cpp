/*
 * Writes a CCanvas to disk as an 8-bit PNG with libpng, using the highest zlib compression and
 * trying every row filter.
 */
#include "PngFile.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>
#include <zlib.h>

namespace {

struct FileCloser {
    void operator()(std::FILE *f) const { std::fclose(f); }
};

} // namespace

bool WritePng(const std::string &path, const CCanvas &canvas, bool withAlpha) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // The row pointers point into `bytes`, so it must outlive png_write_image. Each row is Width ×
    // 3 or × 4 bytes, for example 640 × 4 = 2560 bytes with alpha.
    std::vector<std::uint8_t> bytes = canvas.ToBytes(withAlpha);
    const size_t stride = static_cast<size_t>(canvas.Width()) * (withAlpha ? 4 : 3);
    std::vector<png_bytep> rows(static_cast<size_t>(canvas.Height()));
    for (size_t y = 0; y < rows.size(); ++y) {
        rows[y] = bytes.data() + y * stride;
    }
    // libpng reports errors by a longjmp back to this point, where setjmp then returns nonzero. A
    // missing info struct goes through the same cleanup.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    png_set_compression_level(png, Z_BEST_COMPRESSION);
    png_set_filter(png, 0, PNG_ALL_FILTERS);
    png_set_IHDR(png, info, static_cast<png_uint_32>(canvas.Width()),
                 static_cast<png_uint_32>(canvas.Height()), 8,
                 withAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}
