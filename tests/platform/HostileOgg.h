// Ogg Vorbis files whose headers ask libvorbis for too much, written here bit
// by bit since no encoder writes them. Each is a whole, well-formed stream:
// with small enough sizes the same file loads and plays silence, so that a
// refusal is the bounds' doing and not a mistake in the file.
#pragma once

#include "tests/platform/OggFixture.h"

#include <ogg/ogg.h>

#include <bit>
#include <cstdint>
#include <string_view>
#include <vector>

namespace hostile {

using Bytes = std::vector<unsigned char>;

// What the setup header holds: books codebooks, each ordered, of entries
// entries all of one length and with no values; one floor with no posts;
// residues residues whose classification book is the first codebook, with
// classifications classes each; one mapping and one mode of short blocks.
struct VorbisSetup {
    int channels = 1;
    int books = 1;
    long entries = 256;
    int dimensions = 1;
    int residues = 1;
    int classifications = 1;
    // Empty tags in the comment header: each takes 4 bytes of the file.
    long emptyTags = 0;
    // Silent audio packets of 256 frames each after the headers.
    int audioPackets = 40;
};

class CBitWriter {
public:
    CBitWriter() { oggpack_writeinit(&mBuffer); }
    ~CBitWriter() { oggpack_writeclear(&mBuffer); }
    CBitWriter(const CBitWriter &) = delete;
    CBitWriter &operator=(const CBitWriter &) = delete;

    void Put(unsigned long value, int bits) { oggpack_write(&mBuffer, value, bits); }
    void Header(int type) {
        Put(static_cast<unsigned long>(type), 8);
        for (const char letter : std::string_view("vorbis")) {
            Put(static_cast<unsigned char>(letter), 8);
        }
    }
    Bytes Take() {
        const unsigned char *data = oggpack_get_buffer(&mBuffer);
        return Bytes(data, data + oggpack_bytes(&mBuffer));
    }

private:
    oggpack_buffer mBuffer{};
};

inline Bytes IdPacket(int channels, long rate = 44100) {
    CBitWriter bits;
    bits.Header(1);
    bits.Put(0, 32); // version
    bits.Put(static_cast<unsigned long>(channels), 8);
    bits.Put(static_cast<unsigned long>(rate), 32);
    bits.Put(0, 32); // bit rates
    bits.Put(0, 32);
    bits.Put(0, 32);
    bits.Put(9, 4); // short blocks of 512
    bits.Put(11, 4);
    bits.Put(1, 1);
    return bits.Take();
}

inline Bytes CommentPacket(long emptyTags) {
    CBitWriter bits;
    bits.Header(3);
    bits.Put(0, 32); // no vendor
    bits.Put(static_cast<unsigned long>(emptyTags), 32);
    for (long i = 0; i < emptyTags; ++i) {
        bits.Put(0, 32);
    }
    bits.Put(1, 1);
    return bits.Take();
}

// An ordered codebook whose entries all take ceil(log2(entries)) bits: a
// whole code tree, however many entries, in a handful of bytes.
inline void PutCodebook(CBitWriter &bits, long entries, int dimensions) {
    const int length =
        std::max(1, static_cast<int>(std::bit_width(static_cast<unsigned long>(entries - 1))));
    bits.Put(0x564342, 24);
    bits.Put(static_cast<unsigned long>(dimensions), 16);
    bits.Put(static_cast<unsigned long>(entries), 24);
    bits.Put(1, 1); // ordered
    bits.Put(static_cast<unsigned long>(length - 1), 5);
    bits.Put(static_cast<unsigned long>(entries),
             static_cast<int>(std::bit_width(static_cast<unsigned long>(entries))));
    bits.Put(0, 4); // no values
}

inline Bytes SetupPacket(const VorbisSetup &setup) {
    CBitWriter bits;
    bits.Header(5);
    bits.Put(static_cast<unsigned long>(setup.books - 1), 8);
    for (int i = 0; i < setup.books; ++i) {
        PutCodebook(bits, setup.entries, setup.dimensions);
    }
    bits.Put(0, 6); // one time-domain placeholder
    bits.Put(0, 16);
    bits.Put(0, 6); // one floor, of type 1, without posts
    bits.Put(1, 16);
    bits.Put(0, 5);
    bits.Put(0, 2);
    bits.Put(8, 4);
    bits.Put(static_cast<unsigned long>(setup.residues - 1), 6);
    for (int i = 0; i < setup.residues; ++i) {
        bits.Put(1, 16); // type 1
        bits.Put(0, 24); // begin
        bits.Put(0, 24); // end
        bits.Put(0, 24); // partitions of one
        bits.Put(static_cast<unsigned long>(setup.classifications - 1), 6);
        bits.Put(0, 8); // classified by the first codebook
        for (int c = 0; c < setup.classifications; ++c) {
            bits.Put(0, 4); // no stages
        }
    }
    bits.Put(0, 6); // one mapping: one submap, no coupling
    bits.Put(0, 16);
    bits.Put(0, 1);
    bits.Put(0, 1);
    bits.Put(0, 2);
    bits.Put(0, 8);
    bits.Put(0, 8);
    bits.Put(0, 8);
    bits.Put(0, 6); // one mode, of short blocks
    bits.Put(0, 1);
    bits.Put(0, 16);
    bits.Put(0, 16);
    bits.Put(0, 8);
    bits.Put(1, 1);
    return bits.Take();
}

inline void PacketIn(ogg_stream_state &stream, Bytes &bytes, std::int64_t granule, bool first,
                     bool last, long number) {
    ogg_packet packet{bytes.data(),  static_cast<long>(bytes.size()),
                      first ? 1 : 0, last ? 1 : 0,
                      granule,       number};
    ogg_stream_packetin(&stream, &packet);
}

// One logical stream: the three headers on pages of their own, then the
// silent audio, whose floors are all unused.
inline Bytes VorbisStream(const VorbisSetup &setup, int serial) {
    Bytes out;
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);
    Bytes id = IdPacket(setup.channels);
    Bytes comment = CommentPacket(setup.emptyTags);
    Bytes codebooks = SetupPacket(setup);
    PacketIn(stream, id, 0, true, false, 0);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) {
        fixture::AppendPage(out, page);
    }
    PacketIn(stream, comment, 0, false, false, 1);
    PacketIn(stream, codebooks, 0, false, setup.audioPackets == 0, 2);
    while (ogg_stream_flush(&stream, &page) != 0) {
        fixture::AppendPage(out, page);
    }
    for (int i = 0; i < setup.audioPackets; ++i) {
        Bytes silence(1, 0);
        PacketIn(stream, silence, 256L * i, false, i + 1 == setup.audioPackets, 3 + i);
    }
    while (ogg_stream_flush(&stream, &page) != 0) {
        fixture::AppendPage(out, page);
    }
    ogg_stream_clear(&stream);
    return out;
}

// links streams one after the other: a chained file.
inline Bytes Chained(const VorbisSetup &setup, int links) {
    Bytes out;
    for (int i = 0; i < links; ++i) {
        const Bytes link = VorbisStream(setup, 1000 + i);
        out.insert(out.end(), link.begin(), link.end());
    }
    return out;
}

} // namespace hostile
