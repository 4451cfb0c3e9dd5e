// What libvorbis will set aside for one Vorbis stream's three header packets,
// read from the packets before libvorbis sees them. A few bytes of a setup
// header can ask for megabytes of tables, and one codebook's entries are
// sorted on the stack; these readers say how much, so that a file can be
// refused first.
#pragma once

#include <cstdint>
#include <span>

namespace plat {

// The identification header's fields that the cost depends on.
struct VorbisIdHeader {
    int channels = 0;
    int longBlock = 0; // samples in a long block
};

// A stream's cost as libvorbis lays it out: what it keeps from the headers of
// every link of a file at once, and what it sets up to decode one link.
struct VorbisHeaderCost {
    std::uint64_t heldBytes = 0;
    std::uint64_t decodeBytes = 0;
    // The most entries that one codebook uses: libvorbis sorts 12 bytes of
    // each on the stack when it readies the book for decoding.
    std::uint64_t largestBook = 0;
    // The most values (entries times dimensions) of one codebook.
    std::uint64_t largestBookValues = 0;
};

// False when the packet is no Vorbis identification header, as libvorbis
// reads one (libvorbis would then refuse the stream).
bool ReadVorbisIdHeader(std::span<const unsigned char> packet, VorbisIdHeader &header);

// Adds the comment header's tags to cost. False when the packet is no
// comment header as libvorbis reads one; what libvorbis would have taken
// before it noticed is added all the same.
bool MeasureVorbisComments(std::span<const unsigned char> packet, VorbisHeaderCost &cost);

// Adds the setup header's codebooks, floors, residues, mappings and modes to
// cost. False when it is damaged in a way libvorbis refuses; the codebooks
// before the damage, which libvorbis reads before it notices, are added all
// the same.
bool MeasureVorbisSetup(std::span<const unsigned char> packet, const VorbisIdHeader &id,
                        VorbisHeaderCost &cost);

} // namespace plat
