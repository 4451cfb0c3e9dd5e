// PNG files made on the spot for the picture tests and the picture fuzzers'
// seeds: well-formed pictures of every form through libpng's writer, and
// hostile ones put together chunk by chunk. Nothing of megabytes is committed:
// a stream that inflates to gigabytes is one compressed stretch repeated.
#pragma once

#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace hostile {

using Bytes = std::vector<unsigned char>;

struct PngHeader {
    std::uint32_t width = 1;
    std::uint32_t height = 1;
    int depth = 8;
    int colourType = PNG_COLOR_TYPE_RGBA;
    int interlace = PNG_INTERLACE_NONE;
};

struct Chunk {
    std::string type;
    Bytes data;
    bool badCrc = false;
};

inline void PutBigEndian(Bytes &out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<unsigned char>(value >> shift));
    }
}

inline void AddChunk(Bytes &png, const Chunk &chunk) {
    PutBigEndian(png, static_cast<std::uint32_t>(chunk.data.size()));
    const std::size_t start = png.size();
    png.insert(png.end(), chunk.type.begin(), chunk.type.end());
    png.insert(png.end(), chunk.data.begin(), chunk.data.end());
    const auto crc = static_cast<std::uint32_t>(
        crc32(0, png.data() + start, static_cast<uInt>(png.size() - start)));
    PutBigEndian(png, chunk.badCrc ? ~crc : crc);
}

inline Chunk HeaderChunk(const PngHeader &header) {
    Chunk chunk{"IHDR", {}};
    PutBigEndian(chunk.data, header.width);
    PutBigEndian(chunk.data, header.height);
    chunk.data.insert(chunk.data.end(), {static_cast<unsigned char>(header.depth),
                                         static_cast<unsigned char>(header.colourType), 0, 0,
                                         static_cast<unsigned char>(header.interlace)});
    return chunk;
}

// A file of the chunks, which begin with the header and end with IEND.
inline Bytes Assemble(const std::vector<Chunk> &chunks) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (const Chunk &chunk : chunks) {
        AddChunk(png, chunk);
    }
    return png;
}

// The signature, the header chunk, the given chunks and the end chunk.
inline Bytes Png(const PngHeader &header, const std::vector<Chunk> &chunks) {
    std::vector<Chunk> all = {HeaderChunk(header)};
    all.insert(all.end(), chunks.begin(), chunks.end());
    all.push_back({"IEND", {}});
    return Assemble(all);
}

// A zlib stream of at least `size` bytes that inflates to about a thousand
// times as many copies of fill. One MiB of fill, compressed with a full flush,
// is repeated: the flush leaves the compressor as it began, so each MiB
// compresses to the same bytes.
inline Bytes ZlibBomb(unsigned char fill, std::size_t size) {
    constexpr uInt kStretch = 1 << 20;
    const Bytes plain(kStretch, fill);
    Bytes first(compressBound(kStretch));
    Bytes stretch(compressBound(kStretch));
    z_stream zs{};
    deflateInit(&zs, Z_BEST_COMPRESSION);
    for (Bytes *out : {&first, &stretch}) {
        zs.next_in = const_cast<Bytef *>(plain.data());
        zs.avail_in = kStretch;
        zs.next_out = out->data();
        zs.avail_out = static_cast<uInt>(out->size());
        deflate(&zs, Z_FULL_FLUSH);
        out->resize(static_cast<std::size_t>(zs.next_out - out->data()));
    }
    deflateEnd(&zs);

    Bytes stream(first.begin(), first.begin() + 2); // the zlib header
    const uLong stretchAdler = adler32(1, plain.data(), kStretch);
    uLong adler = 1;
    while (stream.size() < size) {
        stream.insert(stream.end(), stretch.begin(), stretch.end());
        adler = adler32_combine(adler, stretchAdler, kStretch);
    }
    stream.insert(stream.end(), {0x03, 0x00}); // an empty last block
    PutBigEndian(stream, static_cast<std::uint32_t>(adler));
    return stream;
}

// The zlib stream of the bytes, compressed at the best level.
inline Bytes Zlib(const Bytes &plain) {
    Bytes out(compressBound(static_cast<uLong>(plain.size())));
    z_stream zs{};
    deflateInit(&zs, Z_BEST_COMPRESSION);
    zs.next_in = const_cast<Bytef *>(plain.data());
    zs.avail_in = static_cast<uInt>(plain.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(static_cast<std::size_t>(zs.next_out - out.data()));
    deflateEnd(&zs);
    return out;
}

// A text chunk's keyword, its terminator and the compression method 0.
inline Bytes CompressedText(const Bytes &stream) {
    Bytes data = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 0};
    data.insert(data.end(), stream.begin(), stream.end());
    return data;
}

// An international text chunk's keyword, compressed flag, method, empty
// language tag and empty translated keyword.
inline Bytes CompressedInternationalText(const Bytes &stream) {
    Bytes data = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 1, 0, 0, 0};
    data.insert(data.end(), stream.begin(), stream.end());
    return data;
}

// How a well-formed picture is written.
struct PictureForm {
    PngHeader header;
    // The zlib level of its pixel data.
    int level = Z_DEFAULT_COMPRESSION;
    // For a palette picture: the alpha of its first entries (a tRNS chunk).
    Bytes paletteAlpha;
    // For grey and colour pictures: the sample value that is transparent.
    int transparentValue = -1;
    // Flushes the compressed stream after every row, as a streaming encoder
    // may.
    bool flushEveryRow = false;
};

// Bytes a row of the picture holds, before filtering.
inline std::size_t RowBytes(const PngHeader &header) {
    const int channels[] = {1, 0, 3, 1, 2, 0, 4};
    const std::size_t bits = std::size_t{header.width} *
                             static_cast<std::size_t>(channels[header.colourType]) *
                             static_cast<std::size_t>(header.depth);
    return (bits + 7) / 8;
}

// Bytes of noise from a fixed seed, each from low to high.
inline Bytes Noise(std::size_t size, unsigned seed, int low = 0, int high = 255) {
    Bytes bytes(size);
    std::uint32_t state = seed * 2654435761u + 1;
    for (unsigned char &byte : bytes) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<unsigned char>(
            low + static_cast<int>((state >> 24) % static_cast<std::uint32_t>(high - low + 1)));
    }
    return bytes;
}

inline void AppendToBytes(png_structp png, png_bytep data, png_size_t size) {
    auto *out = static_cast<Bytes *>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

// The picture whose unfiltered rows are pixels (RowBytes each), written by
// libpng with no row filter, so that noise stays noise. A palette picture
// gets a palette of distinct colours as long as its depth allows.
inline Bytes Picture(const PictureForm &form, const Bytes &pixels) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)) != 0) {
        std::abort(); // a fixture the writer refuses is a fault of the test
    }
    png_set_write_fn(png, &out, AppendToBytes, [](png_structp) {});
    const PngHeader &header = form.header;
    png_set_IHDR(png, info, header.width, header.height, header.depth, header.colourType,
                 header.interlace, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[256];
    for (int i = 0; i < 256; ++i) {
        palette[i] = {static_cast<png_byte>(i * 37), static_cast<png_byte>(255 - i),
                      static_cast<png_byte>(i * 101)};
    }
    if (header.colourType == PNG_COLOR_TYPE_PALETTE) {
        png_set_PLTE(png, info, palette, 1 << header.depth);
        if (!form.paletteAlpha.empty()) {
            png_set_tRNS(png, info, form.paletteAlpha.data(),
                         static_cast<int>(form.paletteAlpha.size()), nullptr);
        }
    } else if (form.transparentValue >= 0) {
        const auto value = static_cast<png_uint_16>(form.transparentValue);
        png_color_16 colour{0, value, value, value, value};
        png_set_tRNS(png, info, nullptr, 0, &colour);
    }
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, form.level);
    png_set_flush(png, form.flushEveryRow ? 1 : 0);
    png_write_info(png, info);
    std::vector<png_bytep> rows(header.height);
    for (std::uint32_t y = 0; y < header.height; ++y) {
        rows[y] = const_cast<png_bytep>(pixels.data()) + y * RowBytes(header);
    }
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// The chunks of a file, IEND included, or none when they do not fit in it.
inline std::vector<Chunk> ChunksOf(const Bytes &png) {
    std::vector<Chunk> chunks;
    std::size_t at = 8;
    while (at + 12 <= png.size()) {
        const std::uint32_t length = (std::uint32_t{png[at]} << 24) |
                                     (std::uint32_t{png[at + 1]} << 16) |
                                     (std::uint32_t{png[at + 2]} << 8) | png[at + 3];
        if (length > png.size() - at - 12) {
            return {};
        }
        const auto data = png.begin() + static_cast<std::ptrdiff_t>(at + 8);
        chunks.push_back({std::string(png.begin() + static_cast<std::ptrdiff_t>(at + 4), data),
                          Bytes(data, data + length)});
        at += 12 + length;
    }
    return chunks;
}

// The picture with the chunks put in after its header.
inline Bytes WithChunks(const Bytes &png, const std::vector<Chunk> &extra) {
    Bytes out(png.begin(), png.begin() + 33);
    for (const Chunk &chunk : extra) {
        AddChunk(out, chunk);
    }
    out.insert(out.end(), png.begin() + 33, png.end());
    return out;
}

// The picture, of up to a MiB of rows, with its rows as they stand before
// compression changed and compressed again into one IDAT.
inline Bytes WithRows(const Bytes &png, const std::function<void(Bytes &rows)> &change) {
    Bytes stream;
    Bytes out(png.begin(), png.begin() + 33);
    for (const Chunk &chunk : ChunksOf(png)) {
        if (chunk.type == "IDAT") {
            stream.insert(stream.end(), chunk.data.begin(), chunk.data.end());
        }
    }
    Bytes rows(1 << 20);
    uLongf size = static_cast<uLongf>(rows.size());
    uncompress(rows.data(), &size, stream.data(), static_cast<uLong>(stream.size()));
    rows.resize(size);
    change(rows);
    AddChunk(out, {"IDAT", Zlib(rows)});
    AddChunk(out, {"IEND", {}});
    return out;
}

// -------------------------------------------------- at the bound's edges

// Noise that no compression shortens, written in stored blocks.
inline Bytes StoredNoise(const PngHeader &header) {
    PictureForm form;
    form.header = header;
    form.level = 0;
    return Picture(form, Noise(RowBytes(header) * header.height, 9));
}

// A zlib stream of the bytes as literals in one block of fixed codes, as a
// plain encoder writes them: each byte from 144 up takes nine bits.
inline Bytes FixedCodes(const Bytes &plain) {
    Bytes stream = {0x78, 0x01};
    std::uint32_t pending = 0;
    int bits = 0;
    auto put = [&](std::uint32_t value, int count) { // least significant bit first
        pending |= value << bits;
        for (bits += count; bits >= 8; bits -= 8) {
            stream.push_back(static_cast<unsigned char>(pending));
            pending >>= 8;
        }
    };
    auto code = [&](std::uint32_t value, int count) { // most significant bit first
        for (int bit = count - 1; bit >= 0; --bit) {
            put((value >> bit) & 1, 1);
        }
    };
    put(1, 1); // the last block
    put(1, 2); // of fixed codes
    for (const unsigned char byte : plain) {
        if (byte < 144) {
            code(0x30u + byte, 8);
        } else {
            code(0x190u + byte - 144, 9);
        }
    }
    code(0, 7); // the end of the block
    put(0, 7);  // to a whole byte
    PutBigEndian(stream, static_cast<std::uint32_t>(
                             adler32(1, plain.data(), static_cast<uInt>(plain.size()))));
    return stream;
}

// Noise of bytes from 144 up in fixed codes, each row unfiltered: an eighth
// longer than the rows.
inline Bytes FixedCodeNoise(const PngHeader &header) {
    const std::size_t rowBytes = RowBytes(header);
    const Bytes noise = Noise(rowBytes * header.height, 9, 144, 255);
    Bytes rows;
    for (std::size_t at = 0; at < noise.size(); at += rowBytes) {
        rows.push_back(0);
        rows.insert(rows.end(), noise.begin() + static_cast<std::ptrdiff_t>(at),
                    noise.begin() + static_cast<std::ptrdiff_t>(at + rowBytes));
    }
    return Png(header, {{"IDAT", FixedCodes(rows)}});
}

// Noise in stored blocks, flushed after every row.
inline Bytes FlushedEveryRow(const PngHeader &header) {
    PictureForm form;
    form.header = header;
    form.level = 0;
    form.flushEveryRow = true;
    return Picture(form, Noise(RowBytes(header) * header.height, 9));
}

// ----------------------------------------------------------------- bombs

// A header of the given size over about idatBytes of compressed zeros, which
// inflate to a thousand times as many.
inline Bytes ZeroIdatBomb(const PngHeader &header, std::size_t idatBytes) {
    return Png(header, {{"IDAT", ZlibBomb(0, idatBytes)}});
}

// A small picture of 64 x 64 noise.
inline Bytes SmallPicture() {
    PictureForm form;
    form.header = {64, 64};
    return Picture(form, Noise(64 * 64 * 4, 1));
}

// A small picture after count compressed text chunks of type zTXt or iTXt,
// each of 7 MiB of text in about 7 KB: libpng keeps each one whole.
inline Bytes TextBombs(const std::string &type, int count) {
    const Bytes stream = ZlibBomb('A', 7000);
    const Bytes data =
        type == "zTXt" ? CompressedText(stream) : CompressedInternationalText(stream);
    return WithChunks(SmallPicture(),
                      std::vector<Chunk>(static_cast<std::size_t>(count), Chunk{type, data}));
}

// A small picture after count copies of a colour profile of 7 MiB in about
// 7 KB, whose header passes libpng's checks: each copy is inflated in full.
inline Bytes ProfileBombs(int count) {
    Bytes profile(7 << 20, 0);
    auto number = [&profile](std::size_t at, std::uint32_t value) {
        for (std::size_t i = 0; i < 4; ++i) {
            profile[at + i] = static_cast<unsigned char>(value >> (24 - 8 * i));
        }
    };
    auto tag = [&profile](std::size_t at, const char *text) { std::memcpy(&profile[at], text, 4); };
    number(0, static_cast<std::uint32_t>(profile.size()));
    number(8, 0x02100000); // version 2.1
    tag(12, "mntr");
    tag(16, "RGB ");
    tag(20, "XYZ ");
    tag(36, "acsp");
    number(68, 0xF6D6); // the D50 white point
    number(72, 0x10000);
    number(76, 0xD32D);
    Bytes data = {'i', 'c', 'c', 0, 0};
    const Bytes stream = Zlib(profile);
    data.insert(data.end(), stream.begin(), stream.end());
    return WithChunks(SmallPicture(),
                      std::vector<Chunk>(static_cast<std::size_t>(count), Chunk{"iCCP", data}));
}

// A small picture after count empty text chunks with damaged CRCs: libpng
// warns of each.
inline Bytes DamagedChunks(int count) {
    return WithChunks(SmallPicture(),
                      std::vector<Chunk>(static_cast<std::size_t>(count), Chunk{"tEXt", {}, true}));
}

} // namespace hostile
