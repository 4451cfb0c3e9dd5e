/*
 * Checks the Vorbis header bounds against what libvorbisenc writes and against crafted hostile
 * streams. MeasureEncoder encodes the three headers for one format and runs them through
 * ReadVorbisIdHeader, MeasureVorbisComments and MeasureVorbisSetup in that order, since measuring
 * the setup needs the id header's result. Check reduces CheckVorbisHeaders to its refusal reason,
 * or an empty string on acceptance. Decodes runs the whole decode path. The bound cases pair a
 * file just within each bound, which must pass and decode, with one just past it, which must be
 * refused with a matching reason.
 */
#include "platform/file/VorbisHeaders.h"
#include "platform/audio/SoundFile.h"
#include "platform/file/VorbisSetup.h"

#include "tests/platform/HostileOgg.h"
#include "tests/platform/OggFixture.h"

#include <gtest/gtest.h>

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

namespace {

// A view over the packet's bytes with no copy, valid only while the encoder's state holds them.
std::span<const unsigned char> Bytes(const ogg_packet &packet) {
    return {packet.packet, static_cast<std::size_t>(packet.bytes)};
}

// encoded stays false unless all three headers read. A setupBytes of 0 marks a format the encoder
// refused.
struct Measured {
    bool encoded = false;
    plat::VorbisHeaderCost cost;
    std::size_t setupBytes = 0;
};

// The three headers libvorbisenc writes for the format, as measured.
Measured MeasureEncoder(int channels, long rate, float quality) {
    Measured measured;
    vorbis_info info;
    vorbis_info_init(&info);
    // A non-zero result means the encoder does not take this combination. The caller sees
    // setupBytes of 0 and skips it.
    if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
        vorbis_info_clear(&info);
        return measured;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "TITLE", "measured");
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    ogg_packet id, tags, setup;
    vorbis_analysis_headerout(&dsp, &comment, &id, &tags, &setup);
    plat::VorbisIdHeader header;
    // Through &&, the comments and setup are measured only when every earlier header read; the
    // setup measure fills from the id header.
    measured.encoded = plat::ReadVorbisIdHeader(Bytes(id), header) &&
                       plat::MeasureVorbisComments(Bytes(tags), measured.cost) &&
                       plat::MeasureVorbisSetup(Bytes(setup), header, measured.cost);
    // Taken before the clears below, which end the encoder state the packets came from.
    measured.setupBytes = static_cast<std::size_t>(setup.bytes);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return measured;
}

} // namespace

// The bounds must refuse nothing libvorbisenc writes, by a wide margin: every
// quality, every rate it takes, mono and stereo.
TEST(VorbisHeaders, EveryFormatLibvorbisencWritesIsFarWithinTheBounds) {
    const long rates[] = {8000,  11025, 16000, 22050, 24000, 32000,
                          44100, 48000, 88200, 96000, 192000};
    plat::VorbisHeaderCost most;
    int formats = 0;
    for (const int channels : {1, 2}) {
        for (const long rate : rates) {
            // Quality runs from -0.1 to 1.0 in tenths.
            for (int tenths = -1; tenths <= 10; ++tenths) {
                const Measured m = MeasureEncoder(channels, rate, static_cast<float>(tenths) / 10);
                if (m.setupBytes == 0) {
                    continue; // a format libvorbisenc does not take
                }
                SCOPED_TRACE(std::to_string(channels) + " channels, " + std::to_string(rate) +
                             " Hz, quality " + std::to_string(tenths));
                EXPECT_TRUE(m.encoded) << "its headers read as libvorbis reads them";
                ++formats;
                // Each measure keeps its own maximum, possibly from a different format, so the
                // bounds are compared against the worst of each.
                most.largestBook = std::max(most.largestBook, m.cost.largestBook);
                most.largestBookValues = std::max(most.largestBookValues, m.cost.largestBookValues);
                most.heldBytes = std::max(most.heldBytes, m.cost.heldBytes);
                most.decodeBytes = std::max(most.decodeBytes, m.cost.decodeBytes);
            }
        }
    }
    std::printf("libvorbisenc, %d formats: largest codebook %llu entries, %llu values; "
                "headers held %llu bytes, decoding set-up %llu bytes\n",
                formats, static_cast<unsigned long long>(most.largestBook),
                static_cast<unsigned long long>(most.largestBookValues),
                static_cast<unsigned long long>(most.heldBytes),
                static_cast<unsigned long long>(most.decodeBytes));
    EXPECT_GT(formats, 100);
    // Each bound must be at least nine times the encoder's worst. For example, a largest book of
    // 1000 entries needs kMaxCodebookEntries of 9000 or more.
    EXPECT_LE(most.largestBook * 9, plat::kMaxCodebookEntries);
    EXPECT_LE(most.largestBookValues * 9, plat::kMaxCodebookValues);
    EXPECT_LE((most.heldBytes + most.decodeBytes) * 9, plat::kMaxHeaderBytes);
}

namespace {

std::string Check(const hostile::Bytes &bytes) {
    std::string reason;
    // Returns an empty string for an accepted file, so a mismatch prints the reason given.
    return plat::CheckVorbisHeaders(bytes, reason) ? std::string() : reason;
}

bool Decodes(const hostile::Bytes &bytes) {
    std::vector<std::int16_t> samples;
    std::string reason;
    return plat::DecodeOggBytes(bytes, "test", 44100, 2, samples, reason);
}

} // namespace

// Each hostile file beside its twin within the bounds, which loads: the
// refusal is the bound's, not a flaw of the fixture.
TEST(VorbisHeaders, EachBoundRefusesJustPastItself) {
    struct Case {
        const char *what;
        hostile::Bytes within;
        hostile::Bytes past;
        const char *reason;
    };
    // Within and past differ in a single count. The reason names the value that went over, for
    // example 65536 entries times 17 dimensions, which is 1114112 values.
    const Case cases[] = {
        {"used entries of one codebook", hostile::VorbisStream({.entries = 65536}, 1),
         hostile::VorbisStream({.entries = 65537}, 1), "a codebook of 65537 entries"},
        {"values of one codebook", hostile::VorbisStream({.entries = 65536, .dimensions = 16}, 1),
         hostile::VorbisStream({.entries = 65536, .dimensions = 17}, 1),
         "a codebook of 1114112 values"},
        {"codebooks over chained links", hostile::Chained({.books = 16, .entries = 65536}, 4),
         hostile::Chained({.books = 16, .entries = 65536}, 60), "its headers would take"},
        {"classification words of the residues",
         hostile::VorbisStream(
             {.entries = 65536, .dimensions = 8, .residues = 4, .classifications = 4}, 1),
         hostile::VorbisStream(
             {.entries = 65536, .dimensions = 8, .residues = 64, .classifications = 4}, 1),
         "its headers would take"},
        {"empty tags", hostile::VorbisStream({.emptyTags = 100000}, 1),
         hostile::VorbisStream({.emptyTags = 2000000}, 1), "its headers would take"},
        {"streams", hostile::Chained({.audioPackets = 2}, 1024),
         hostile::Chained({.audioPackets = 2}, 1025), "more than 1024 streams"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The within twin must pass both the check and a full decode, so the refusal below comes
        // from the bound alone.
        EXPECT_EQ(Check(c.within), "");
        EXPECT_TRUE(Decodes(c.within));
        EXPECT_NE(Check(c.past).find(c.reason), std::string::npos) << Check(c.past);
    }
}

// A setup header cut anywhere is refused, and read no further than its end
// (the sanitizer build would see a read past it).
TEST(VorbisHeaders, ACutSetupHeaderIsRefusedWhereverItIsCut) {
    const hostile::Bytes whole = hostile::SetupPacket({.books = 3, .residues = 2});
    plat::VorbisIdHeader id;
    ASSERT_TRUE(plat::ReadVorbisIdHeader(hostile::IdPacket(2), id));
    plat::VorbisHeaderCost cost;
    // The whole header measures first, so any refusal in the loop comes from the cut.
    ASSERT_TRUE(plat::MeasureVorbisSetup(whole, id, cost));
    // Tries every prefix from empty up to two bytes short of the whole.
    for (std::size_t size = 0; size + 1 < whole.size(); ++size) {
        SCOPED_TRACE(size);
        const hostile::Bytes cut(whole.begin(), whole.begin() + static_cast<long>(size));
        EXPECT_FALSE(plat::MeasureVorbisSetup(cut, id, cost));
    }
}

TEST(VorbisHeaders, ADamagedSetupHeaderRefusesTheFile) {
    hostile::StreamPages pages = hostile::VorbisStreamPages({}, 1);
    // The setup header's first codebook loses its sync pattern; the page's
    // checksum is made right again, so only the header is damaged.
    hostile::Bytes bytes = pages.headers;
    hostile::Bytes setup = hostile::SetupPacket({});
    const auto found = std::search(bytes.begin(), bytes.end(), setup.begin(), setup.end());
    ASSERT_NE(found, bytes.end());
    // Flips one bit inside the setup packet where it sits in the page bytes.
    found[8] ^= 0x01;
    const std::size_t page = 58 + 0; // the id header's page comes first
    ASSERT_EQ(std::string(bytes.begin() + page, bytes.begin() + page + 4), "OggS");
    // An Ogg page header is 27 fixed bytes plus the segment table, whose length is held in byte
    // 26.
    ogg_page header{&bytes[page], 27 + bytes[page + 26], nullptr, 0};
    header.body = header.header + header.header_len;
    header.body_len = static_cast<long>(bytes.size() - page) - header.header_len;
    // Recomputes the page checksum over the header and body, so the page itself still passes and
    // only the Vorbis header is bad.
    ogg_page_checksum_set(&header);
    // The audio pages follow, so nothing but the damaged header stops the file.
    bytes.insert(bytes.end(), pages.audio.begin(), pages.audio.end());
    EXPECT_EQ(Check(bytes), "a damaged Vorbis setup header");
    EXPECT_FALSE(Decodes(bytes));
}

// libvorbisfile would open the first links of such a file, then lose their
// headers when the last one fails (the sanitizer build sees the leak).
TEST(VorbisHeaders, AChainedFileWithALinkThatIsNotVorbisIsRefused) {
    const hostile::Bytes chained = hostile::Chained({}, 3);
    hostile::Bytes withEmptyLink = chained;
    const hostile::Bytes empty = hostile::EmptyStreamsFirst(1);
    // Appends only the first 27 bytes of an empty-stream file as a fourth link, which has no whole
    // Vorbis headers.
    withEmptyLink.insert(withEmptyLink.end(), empty.begin(), empty.begin() + 27);
    // The three-link chain alone decodes, so the refusal comes from the added link.
    EXPECT_TRUE(Decodes(chained));
    EXPECT_EQ(Check(withEmptyLink), "a chained link without whole Vorbis headers");
    EXPECT_FALSE(Decodes(withEmptyLink));
}
