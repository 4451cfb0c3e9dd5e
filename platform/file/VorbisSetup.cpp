/*
 * Works out what libvorbis will allocate for one stream's headers, reading each packet with
 * libogg's bit reader field by field, as libvorbis reads them. ReadVorbisIdHeader yields the
 * channel count and long block size that MeasureVorbisSetup needs for its decode buffers.
 * MeasureVorbisComments and MeasureVorbisSetup add to one shared VorbisHeaderCost, each allocation
 * counted through Block. The setup reader goes through codebooks, time entries, floors, residues,
 * mappings and modes in packet order; it keeps each book's entries, dimensions and map type so
 * that later sections can check the books they name. The first failure returns false and leaves
 * the cost added so far.
 */
#include "platform/file/VorbisSetup.h"

#include <ogg/ogg.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <string_view>
#include <vector>

namespace plat {
namespace {

// What one heap block of this many bytes takes (glibc's block header and
// rounding; its smallest block is 32 bytes).
std::uint64_t Block(std::uint64_t bytes) { return std::max<std::uint64_t>(32, bytes + 16); }

// libogg's own bit reader, so that every field is read, and every read past
// the end fails, exactly as libvorbis reads it.
class CBits {
public:
    // oggpack_readinit takes a non-const pointer; CBits only ever reads, advances and counts
    // through it.
    explicit CBits(std::span<const unsigned char> packet) {
        oggpack_readinit(&mBuffer, const_cast<unsigned char *>(packet.data()),
                         static_cast<long>(packet.size()));
    }
    // oggpack_read gives -1 once a read runs past the end, and every read after that fails too. A
    // cut-off packet therefore shows up as -1 in whatever field is read next.
    long Read(int bits) { return oggpack_read(&mBuffer, bits); }
    // A 32-bit field that libvorbis keeps in an int: negative past INT_MAX.
    long ReadInt() {
        const long value = Read(32);
        return value > INT_MAX ? -1 : value;
    }
    // Bytes not yet read, as libvorbis counts them: a byte begun is read.
    long BytesLeft() { return mBuffer.storage - oggpack_bytes(&mBuffer); }
    // Passes over what libvorbis reads into memory without needing it here.
    void Skip(std::uint64_t bits) {
        // oggpack_adv takes an int, so a long skip goes in steps of at most 2^30 bits; 3·2^30 bits
        // take three steps.
        for (; bits > 0;) {
            const int step = static_cast<int>(std::min<std::uint64_t>(bits, 1u << 30));
            oggpack_adv(&mBuffer, step);
            bits -= static_cast<std::uint64_t>(step);
        }
    }
    // A cut-off packet fails here too, because the -1 of a read past the end never equals the type
    // or a letter.
    bool HeaderOfType(int type) {
        if (Read(8) != type) {
            return false;
        }
        for (const char letter : std::string_view("vorbis")) {
            if (Read(8) != letter) {
                return false;
            }
        }
        return true;
    }

private:
    oggpack_buffer mBuffer{};
};

// The bits needed to hold value: 0 gives 0, 1 gives 1, 8 gives 4.
int Ilog(std::uint32_t value) { return value == 0 ? 0 : std::bit_width(value); }

// The fields later sections need: mapType 0 marks a book without values, which floor 0 and residue
// stage books refuse.
struct Codebook {
    long entries = 0;
    long dimensions = 0;
    long mapType = 0;
};

// The greatest count of values v for which v to the power dimensions is no
// more than entries: how many values a lookup-type-1 codebook lists.
long Lookup1Values(long entries, long dimensions) {
    if (entries < 1) {
        return 0;
    }
    // Checks that values to the power dimensions is no more than entries, dividing before each
    // multiply so nothing overflows. For entries 81 and dimensions 4, 3 fits (27 is not above
    // 81/3), and 4 does not (64 is above 81/4 = 20).
    auto fits = [&](long values) {
        long power = 1;
        for (long i = 0; i < dimensions; ++i) {
            if (power > entries / values) {
                return false;
            }
            power *= values;
        }
        return true;
    };
    // std::pow may land just below a whole root, for example 81 to the power 1/4 as 2.9999, which
    // floors to 2. The loops below move the guess down, then up, to the exact answer, here 3.
    long values = std::max(1L, static_cast<long>(std::floor(
                                   std::pow(static_cast<double>(entries), 1.0 / dimensions))));
    while (values > 1 && !fits(values)) {
        --values;
    }
    while (fits(values + 1)) {
        ++values;
    }
    return values;
}

// The codeword lengths: libvorbis keeps one byte for each entry.
bool ReadLengths(CBits &bits, long entries, long &used) {
    // A first bit of 0 means one length per entry, and a second bit marks the sparse form, where
    // each entry has a flag. The byte check needs at least one bit per sparse entry or five per
    // dense one, so a huge count in a short packet is refused before the loop. For example, a
    // million dense entries need 625,000 bytes.
    if (bits.Read(1) == 0) {
        const bool sparse = bits.Read(1) != 0;
        if ((entries * (sparse ? 1 : 5) + 7) >> 3 > bits.BytesLeft()) {
            return false;
        }
        used = 0;
        for (long i = 0; i < entries; ++i) {
            if (sparse && bits.Read(1) == 0) {
                continue;
            }
            // Only a read past the end is negative.
            if (bits.Read(5) < 0) {
                return false;
            }
            ++used;
        }
        return true;
    }
    // Ordered: runs of entries of one length each, the lengths rising. A
    // million entries take a few bits here.
    long length = bits.Read(5) + 1;
    if (length == 0) {
        return false;
    }
    // Each pass raises length, so zero-length runs end at the check against 32. A run of length L
    // may hold at most 2^L entries: at length 1, a run of 2 passes ((2-1)>>0 = 1) and a run of 3
    // is refused. Every entry gets a length here, so used is all of them.
    for (long i = 0; i < entries; ++length) {
        const long run = bits.Read(Ilog(static_cast<std::uint32_t>(entries - i)));
        if (run < 0 || length > 32 || run > entries - i ||
            (run > 0 && ((run - 1) >> (length - 1)) > 1)) {
            return false;
        }
        i += run;
    }
    used = entries;
    return true;
}

bool ReadValues(CBits &bits, Codebook &book, VorbisHeaderCost &cost) {
    // Types 1 and 2 list values, 0 lists none, and any other type is refused.
    book.mapType = bits.Read(4);
    if (book.mapType == 0) {
        return true;
    }
    if (book.mapType != 1 && book.mapType != 2) {
        return false;
    }
    // Both 32-bit fields go unchecked; if the packet ends inside them, the reads fail and the
    // one-bit read below catches it.
    bits.Read(32); // the least value
    bits.Read(32); // the step
    const long valueBits = bits.Read(4) + 1;
    if (bits.Read(1) < 0) {
        return false;
    }
    // Type 2 lists one value for each entry in each dimension, and type 1 lists Lookup1Values of
    // them. With 81 entries and 4 dimensions, that is 324 or 3 values. ReadCodebook keeps entries
    // times dimensions below 2^24, so these products cannot overflow.
    const long values = book.mapType == 2      ? book.entries * book.dimensions
                        : book.dimensions == 0 ? 0
                                               : Lookup1Values(book.entries, book.dimensions);
    if ((values * valueBits + 7) >> 3 > bits.BytesLeft()) {
        return false;
    }
    bits.Skip(static_cast<std::uint64_t>(values * valueBits));
    // libvorbis keeps each value as a long.
    cost.heldBytes += Block(static_cast<std::uint64_t>(values) * sizeof(long));
    return true;
}

bool ReadCodebook(CBits &bits, Codebook &book, VorbisHeaderCost &cost) {
    // Each codebook opens with this 24-bit sync pattern.
    if (bits.Read(24) != 0x564342) {
        return false;
    }
    book.dimensions = bits.Read(16);
    book.entries = bits.Read(24);
    // Keeping the two bit widths within 24 bits in all bounds entries times dimensions. For
    // example, 65,536 entries (17 bits) with 128 dimensions (8 bits) are refused. A dimension read
    // past the end is -1, whose Ilog is 32, so it is refused too.
    if (book.entries < 0 || Ilog(static_cast<std::uint32_t>(book.dimensions)) +
                                    Ilog(static_cast<std::uint32_t>(book.entries)) >
                                24) {
        return false;
    }
    // The book's own record, plus one length byte for each entry, used or not.
    cost.heldBytes += Block(96) + Block(static_cast<std::uint64_t>(book.entries));
    long used = 0;
    if (!ReadLengths(bits, book.entries, used) || !ReadValues(bits, book, cost)) {
        return false;
    }
    // Decoding sizes go by used entries only; a sparse book's unused entries cost nothing there.
    const auto n = static_cast<std::uint64_t>(used);
    const auto dimensions = static_cast<std::uint64_t>(book.dimensions);
    // Ready to decode: the codewords (while sorting, twice), their entries and
    // lengths, the values when the book has them, and a first-look table.
    cost.decodeBytes += Block(n * 4) * 3 + Block(n) + Block(1024);
    if (book.mapType != 0) {
        cost.decodeBytes += Block(n * dimensions * sizeof(float));
    }
    cost.largestBook = std::max(cost.largestBook, n);
    cost.largestBookValues =
        std::max(cost.largestBookValues, static_cast<std::uint64_t>(book.entries) * dimensions);
    return true;
}

bool ReadFloor0(CBits &bits, const std::vector<Codebook> &books, const VorbisIdHeader &id,
                VorbisHeaderCost &cost) {
    // When the packet ends here, order, rate and bark map read as -1 and bookCount as 0, and the
    // check below refuses all of them.
    const long order = bits.Read(8);
    const long rate = bits.Read(16);
    const long barkMap = bits.Read(16);
    bits.Read(6); // amplitude bits
    bits.Read(8); // amplitude offset
    const long bookCount = bits.Read(4) + 1;
    if (order < 1 || rate < 1 || barkMap < 1 || bookCount < 1) {
        return false;
    }
    for (long i = 0; i < bookCount; ++i) {
        // Each book named must exist, list values and have at least one dimension.
        const long book = bits.Read(8);
        if (book < 0 || book >= static_cast<long>(books.size()) ||
            books[static_cast<std::size_t>(book)].mapType == 0 ||
            books[static_cast<std::size_t>(book)].dimensions < 1) {
            return false;
        }
    }
    // A map from each block size's frequencies to the Bark scale.
    cost.heldBytes += Block(128);
    // For a 2048-sample long block, each map holds 1,025 ints of 4 bytes, a 4,116-byte block.
    cost.decodeBytes +=
        Block(256) + 2 * Block((static_cast<std::uint64_t>(id.longBlock) / 2 + 1) * sizeof(int));
    return true;
}

bool ReadFloor1(CBits &bits, const std::vector<Codebook> &books, VorbisHeaderCost &cost) {
    const auto bookCount = static_cast<long>(books.size());
    // The partition count is at most 31, and classes is the highest class number plus one. A count
    // read past the end is -1, which skips the loop, and the range read below then fails.
    const long partitions = bits.Read(5);
    std::vector<long> partitionClass;
    long classes = 0;
    for (long i = 0; i < partitions; ++i) {
        partitionClass.push_back(bits.Read(4));
        if (partitionClass.back() < 0) {
            return false;
        }
        classes = std::max(classes, partitionClass.back() + 1);
    }
    std::vector<long> classSize;
    for (long i = 0; i < classes; ++i) {
        classSize.push_back(bits.Read(3) + 1);
        const long subclassBits = bits.Read(2);
        if (subclassBits < 0) {
            return false;
        }
        // Without subclass bits, no master book is stored; book 0 then stands in for the check.
        const long master = subclassBits != 0 ? bits.Read(8) : 0;
        if (master < 0 || master >= bookCount) {
            return false;
        }
        // There are 2^subclassBits subclass books, each stored plus one, so 0 reads as -1, meaning
        // no book.
        for (long k = 0; k < (1L << subclassBits); ++k) {
            const long book = bits.Read(8) - 1;
            if (book < -1 || book >= bookCount) {
                return false;
            }
        }
    }
    bits.Read(2); // the multiplier
    const long rangeBits = bits.Read(4);
    if (rangeBits < 0) {
        return false;
    }
    // At most 63 posts besides the two ends, each within the range.
    long posts = 0;
    // Each partition adds its class's size in posts. For example, eight partitions of a class of
    // size 8 reach 64 and are refused.
    for (const long type : partitionClass) {
        const long count = classSize[static_cast<std::size_t>(type)];
        posts += count;
        if (posts > 63) {
            return false;
        }
        for (long k = 0; k < count; ++k) {
            const long post = bits.Read(static_cast<int>(rangeBits));
            if (post < 0 || post >= (1L << rangeBits)) {
                return false;
            }
        }
    }
    cost.heldBytes += Block(1200);
    cost.decodeBytes += Block(2048);
    return true;
}

bool ReadResidue(CBits &bits, const std::vector<Codebook> &books, VorbisHeaderCost &cost) {
    // Begin, end and partition size go unchecked. There are 1 to 64 classifications.
    bits.Read(24); // begin
    bits.Read(24); // end
    bits.Read(24); // partition size
    const long classifications = bits.Read(6) + 1;
    const long classBook = bits.Read(8);
    if (classBook < 0) {
        return false;
    }
    long stageBooks = 0;
    for (long i = 0; i < classifications; ++i) {
        // Three bits of cascade, and five more when the flag is set. Each set bit is one stage
        // that names a book, so 0b101 adds two stage books.
        long cascade = bits.Read(3);
        const long more = bits.Read(1);
        if (more < 0) {
            return false;
        }
        if (more != 0) {
            const long high = bits.Read(5);
            if (high < 0) {
                return false;
            }
            cascade |= high << 3;
        }
        stageBooks += std::popcount(static_cast<unsigned long>(cascade));
    }
    const auto bookCount = static_cast<long>(books.size());
    for (long i = 0; i < stageBooks; ++i) {
        const long book = bits.Read(8);
        // Stage books must list values.
        if (book < 0 || book >= bookCount || books[static_cast<std::size_t>(book)].mapType == 0) {
            return false;
        }
    }
    // The classification book is checked only after the stage books are read.
    if (classBook >= bookCount) {
        return false;
    }
    // libvorbis spells out every word of the classification book: as many
    // as its classifications to the power of its dimensions, one block each.
    const Codebook &words = books[static_cast<std::size_t>(classBook)];
    if (words.dimensions < 1) {
        return false;
    }
    // wordCount is classifications to the power of the book's dimensions. The loop stops as soon
    // as wordCount passes the book's entries, so it never overflows. For example, 4
    // classifications over 4 dimensions make 256 words, which needs at least 256 entries.
    std::uint64_t wordCount = 1;
    for (long i = 0; i < words.dimensions; ++i) {
        wordCount *= static_cast<std::uint64_t>(classifications);
        if (wordCount > static_cast<std::uint64_t>(words.entries)) {
            return false;
        }
    }
    const auto dimensions = static_cast<std::uint64_t>(words.dimensions);
    cost.heldBytes += Block(2400);
    // A pointer for each word, each word spelled out as dimensions ints, and eight pointers for
    // each classification. For example, 256 four-dimensional words take 256 blocks of 32 bytes.
    cost.decodeBytes += Block(512) + Block(wordCount * sizeof(void *)) +
                        wordCount * Block(dimensions * sizeof(int)) +
                        static_cast<std::uint64_t>(classifications) * Block(8 * sizeof(void *));
    return true;
}

// How the channels share submaps, floors and residues: a few kilobytes of
// tables for up to 256 channels.
bool ReadMapping(CBits &bits, const VorbisIdHeader &id, long floors, long residues,
                 VorbisHeaderCost &cost) {
    long submaps = 1;
    const long hasSubmaps = bits.Read(1);
    if (hasSubmaps < 0) {
        return false;
    }
    if (hasSubmaps != 0) {
        // A count read past the end is -1 + 1 = 0, which is refused.
        submaps = bits.Read(4) + 1;
        if (submaps <= 0) {
            return false;
        }
    }
    const long coupled = bits.Read(1);
    if (coupled < 0) {
        return false;
    }
    if (coupled != 0) {
        const long steps = bits.Read(8) + 1;
        if (steps <= 0) {
            return false;
        }
        // Stereo takes 1 bit, and 6 channels take 3 bits. Mono takes none: both fields read as 0,
        // which the equality check refuses.
        const int channelBits = Ilog(static_cast<std::uint32_t>(id.channels - 1));
        for (long i = 0; i < steps; ++i) {
            const long magnitude = bits.Read(channelBits);
            const long angle = bits.Read(channelBits);
            if (magnitude < 0 || angle < 0 || magnitude == angle || magnitude >= id.channels ||
                angle >= id.channels) {
                return false;
            }
        }
    }
    // These two reserved bits must be 0; a read past the end gives -1, which fails too.
    if (bits.Read(2) != 0) {
        return false;
    }
    // With one submap, no per-channel submap numbers are stored.
    if (submaps > 1) {
        for (int channel = 0; channel < id.channels; ++channel) {
            const long submap = bits.Read(4);
            if (submap < 0 || submap >= submaps) {
                return false;
            }
        }
    }
    for (long i = 0; i < submaps; ++i) {
        bits.Read(8); // unused
        const long floor = bits.Read(8);
        const long residue = bits.Read(8);
        if (floor < 0 || floor >= floors || residue < 0 || residue >= residues) {
            return false;
        }
    }
    cost.heldBytes += Block(3300);
    return true;
}

} // namespace

bool ReadVorbisIdHeader(std::span<const unsigned char> packet, VorbisIdHeader &header) {
    CBits bits(packet);
    // The version field must be 0.
    if (!bits.HeaderOfType(1) || bits.Read(32) != 0) {
        return false;
    }
    header.channels = static_cast<int>(bits.Read(8));
    const long rate = bits.Read(32);
    bits.Read(32); // the bit rates: highest,
    bits.Read(32); // nominal
    bits.Read(32); // and lowest
    const long shortBits = bits.Read(4);
    const long longBits = bits.Read(4);
    // A channel count read past the end is -1, and the framing bit must be 1. A long exponent of
    // at most 13 caps longBlock at 8,192; an exponent of 11 gives 2,048.
    if (rate < 1 || header.channels < 1 || shortBits < 6 || longBits < shortBits || longBits > 13 ||
        bits.Read(1) != 1) {
        return false;
    }
    header.longBlock = 1 << longBits;
    return true;
}

bool MeasureVorbisComments(std::span<const unsigned char> packet, VorbisHeaderCost &cost) {
    CBits bits(packet);
    if (!bits.HeaderOfType(3)) {
        return false;
    }
    const long vendor = bits.ReadInt();
    // A length above INT_MAX reads as -1 and is refused.
    if (vendor < 0 || vendor > static_cast<long>(packet.size()) - 8) {
        return false;
    }
    // The vendor string is counted as its length plus one byte.
    cost.heldBytes += Block(static_cast<std::uint64_t>(vendor) + 1);
    bits.Skip(static_cast<std::uint64_t>(vendor) * 8);
    const long count = bits.ReadInt();
    // Each tag takes at least a 4-byte length, so with 40 bytes left no more than 10 tags can be
    // there.
    if (count < 0 || count > bits.BytesLeft() >> 2) {
        return false;
    }
    // The tag pointer and length arrays each get one slot more than the count.
    const auto tags = static_cast<std::uint64_t>(count) + 1;
    cost.heldBytes += Block(tags * sizeof(char *)) + Block(tags * sizeof(int));
    for (long i = 0; i < count; ++i) {
        const long length = bits.ReadInt();
        if (length < 0 || length > bits.BytesLeft()) {
            return false;
        }
        cost.heldBytes += Block(static_cast<std::uint64_t>(length) + 1);
        bits.Skip(static_cast<std::uint64_t>(length) * 8);
    }
    // The framing bit must be 1.
    return bits.Read(1) == 1;
}

bool MeasureVorbisSetup(std::span<const unsigned char> packet, const VorbisIdHeader &id,
                        VorbisHeaderCost &cost) {
    CBits bits(packet);
    if (!bits.HeaderOfType(5)) {
        return false;
    }
    // The buffers of the decoder itself: each channel's samples, the block
    // being decoded, the transforms and windows of both block sizes.
    const auto longBlock = static_cast<std::uint64_t>(id.longBlock);
    // libvorbis's own record of the setup, whatever it holds.
    cost.heldBytes += Block(5800) + 64 * Block(16);
    // For stereo with 2048-sample long blocks: 2 × 2 × Block(8192) = 32,832 bytes for the
    // channels, and 8 × 8,208 = 65,664 bytes for the rest.
    cost.decodeBytes += static_cast<std::uint64_t>(id.channels) * 2 * Block(longBlock * 4) +
                        8 * Block(longBlock * 4);
    // There are 1 to 256 books. A count read past the end gives 0, so the vector is empty and the
    // packet is refused.
    std::vector<Codebook> books(static_cast<std::size_t>(bits.Read(8) + 1));
    if (books.empty()) {
        return false;
    }
    for (Codebook &book : books) {
        if (!ReadCodebook(bits, book, cost)) {
            return false;
        }
    }
    const long times = bits.Read(6) + 1;
    if (times <= 0) {
        return false;
    }
    for (long i = 0; i < times; ++i) {
        // Every time-domain entry must be 0.
        if (bits.Read(16) != 0) {
            return false;
        }
    }
    const long floors = bits.Read(6) + 1;
    if (floors <= 0) {
        return false;
    }
    for (long i = 0; i < floors; ++i) {
        // Only floor types 0 and 1 are read; any other type, including a -1 past the end, is
        // refused.
        const long type = bits.Read(16);
        const bool read = type == 0   ? ReadFloor0(bits, books, id, cost)
                          : type == 1 ? ReadFloor1(bits, books, cost)
                                      : false;
        if (!read) {
            return false;
        }
    }
    const long residues = bits.Read(6) + 1;
    if (residues <= 0) {
        return false;
    }
    for (long i = 0; i < residues; ++i) {
        const long type = bits.Read(16);
        // All three residue types share one layout and one reader.
        if (type < 0 || type > 2 || !ReadResidue(bits, books, cost)) {
            return false;
        }
    }
    const long mappings = bits.Read(6) + 1;
    if (mappings <= 0) {
        return false;
    }
    for (long i = 0; i < mappings; ++i) {
        // Only mapping type 0 is taken.
        if (bits.Read(16) != 0 || !ReadMapping(bits, id, floors, residues, cost)) {
            return false;
        }
    }
    const long modes = bits.Read(6) + 1;
    if (modes <= 0) {
        return false;
    }
    for (long i = 0; i < modes; ++i) {
        bits.Read(1); // block size
        // libvorbis lets a window or transform type cut off by the end pass;
        // the mapping number after it cannot be.
        const long window = bits.Read(16);
        const long transform = bits.Read(16);
        const long mapping = bits.Read(8);
        // Each mode's mapping must be one of those read above.
        if (window > 0 || transform > 0 || mapping < 0 || mapping >= mappings) {
            return false;
        }
        // Each mode costs one small block.
        cost.heldBytes += Block(16);
    }
    // The setup header must end with a framing bit of 1.
    return bits.Read(1) == 1;
}

} // namespace plat
