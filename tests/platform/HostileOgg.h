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
    // Silent audio packets of 256 frames each after the headers, each of
    // this many bytes (the decoder reads one).
    int audioPackets = 40;
    long audioBytes = 1;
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

// Written byte by byte: libogg's bit writer grows its buffer 256 bytes at a
// time, which takes minutes for megabytes of tags under AddressSanitizer.
inline Bytes CommentPacket(long emptyTags) {
    Bytes packet = {3, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0}; // no vendor
    for (int b = 0; b < 4; ++b) {
        packet.push_back(
            static_cast<unsigned char>(static_cast<unsigned long>(emptyTags) >> (8 * b)));
    }
    packet.resize(packet.size() + 4 * static_cast<std::size_t>(emptyTags), 0);
    packet.push_back(1);
    return packet;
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

struct StreamPages {
    Bytes headers;
    Bytes audio;
};

// One logical stream: the three headers on pages of their own, then the
// silent audio, whose floors are all unused. A stream without audio ends
// with its headers.
inline StreamPages VorbisStreamPages(const VorbisSetup &setup, int serial) {
    StreamPages out;
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);
    Bytes id = IdPacket(setup.channels);
    Bytes comment = CommentPacket(setup.emptyTags);
    Bytes codebooks = SetupPacket(setup);
    PacketIn(stream, id, 0, true, false, 0);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) {
        fixture::AppendPage(out.headers, page);
    }
    PacketIn(stream, comment, 0, false, false, 1);
    PacketIn(stream, codebooks, 0, false, setup.audioPackets == 0, 2);
    while (ogg_stream_flush(&stream, &page) != 0) {
        fixture::AppendPage(out.headers, page);
    }
    for (int i = 0; i < setup.audioPackets; ++i) {
        Bytes silence(static_cast<std::size_t>(setup.audioBytes), 0);
        PacketIn(stream, silence, 256L * i, false, i + 1 == setup.audioPackets, 3 + i);
    }
    while (ogg_stream_flush(&stream, &page) != 0) {
        fixture::AppendPage(out.audio, page);
    }
    ogg_stream_clear(&stream);
    return out;
}

inline Bytes VorbisStream(const VorbisSetup &setup, int serial) {
    StreamPages pages = VorbisStreamPages(setup, serial);
    pages.headers.insert(pages.headers.end(), pages.audio.begin(), pages.audio.end());
    return pages.headers;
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

// count pages that each begin a logical stream and hold nothing, then a
// playable stream: vorbisfile looks each new stream up among all before it.
inline Bytes EmptyStreamsFirst(int count) {
    Bytes out;
    for (int i = 0; i < count; ++i) {
        unsigned char header[27] = {'O', 'g', 'g', 'S', 0, 2};
        const auto serial = static_cast<unsigned>(5000 + i);
        for (int b = 0; b < 4; ++b) {
            header[14 + b] = static_cast<unsigned char>(serial >> (8 * b));
        }
        ogg_page page{header, 27, header + 27, 0};
        ogg_page_checksum_set(&page);
        out.insert(out.end(), header, header + 27);
    }
    const Bytes playable = VorbisStream({}, 1);
    out.insert(out.end(), playable.begin(), playable.end());
    return out;
}

// A playable stream with bytes that begin like pages, each claiming a long
// body whose checksum fails, between its headers and its audio: libogg
// works out each one's checksum before it moves on by a byte.
// Audio packets of 4 KB make the file's last whole pages longer than the
// page starts claim to be, so that the file still ends with whole pages.
inline Bytes BrokenPageStarts(std::size_t bytes, long audioBytes = 4096) {
    const StreamPages pages = VorbisStreamPages({.audioBytes = audioBytes}, 1);
    Bytes out = pages.headers;
    for (std::size_t at = 0; at < bytes; at += 32) {
        static const unsigned char start[4] = {'O', 'g', 'g', 'S'};
        out.insert(out.end(), start, start + 4);
        out.insert(out.end(), 28, 0xff);
    }
    out.insert(out.end(), pages.audio.begin(), pages.audio.end());
    return out;
}

// A chained file of two playable links whose first link's audio packets
// carry, past the bits the decoder reads, whole streams of their own with
// the hidden setup: no walk from page to page finds them, but vorbisfile
// seeks into the middle of pages while it looks for the links.
inline Bytes HiddenStreams(const VorbisSetup &hidden, int audioPages) {
    Bytes out = VorbisStreamPages({}, 1).headers;
    Bytes streams;
    VorbisSetup inner = hidden;
    inner.audioPackets = 0;
    for (int serial = 100; streams.size() < 60000; ++serial) {
        const Bytes one = VorbisStream(inner, serial);
        streams.insert(streams.end(), one.begin(), one.end());
    }
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    // Numbered on from the headers' two pages and three packets.
    stream.pageno = 2;
    for (int i = 0; i < audioPages; ++i) {
        Bytes packet(1, 0);
        packet.insert(packet.end(), streams.begin(), streams.end());
        PacketIn(stream, packet, 256L * i, false, i + 1 == audioPages, 3 + i);
        ogg_page page;
        while (ogg_stream_flush(&stream, &page) != 0) {
            fixture::AppendPage(out, page);
        }
    }
    ogg_stream_clear(&stream);
    const Bytes last = VorbisStream({}, 2);
    out.insert(out.end(), last.begin(), last.end());
    return out;
}

// The file, then count zero bytes, then its last 4 KB again: a small form of
// a file with a hole, which still ends as the file ends.
inline Bytes WithZeros(Bytes bytes, std::size_t count) {
    const Bytes tail(bytes.end() - static_cast<long>(std::min<std::size_t>(bytes.size(), 4096)),
                     bytes.end());
    bytes.insert(bytes.end(), count, 0);
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
}

} // namespace hostile
