#include "platform/VorbisHeaders.h"
#include "platform/VorbisSetup.h"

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

std::span<const unsigned char> Bytes(const ogg_packet &packet) {
    return {packet.packet, static_cast<std::size_t>(packet.bytes)};
}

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
    measured.encoded = plat::ReadVorbisIdHeader(Bytes(id), header) &&
                       plat::MeasureVorbisComments(Bytes(tags), measured.cost) &&
                       plat::MeasureVorbisSetup(Bytes(setup), header, measured.cost);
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
            for (int tenths = -1; tenths <= 10; ++tenths) {
                const Measured m = MeasureEncoder(channels, rate, static_cast<float>(tenths) / 10);
                if (m.setupBytes == 0) {
                    continue; // a format libvorbisenc does not take
                }
                SCOPED_TRACE(std::to_string(channels) + " channels, " + std::to_string(rate) +
                             " Hz, quality " + std::to_string(tenths));
                EXPECT_TRUE(m.encoded) << "its headers read as libvorbis reads them";
                ++formats;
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
    EXPECT_LE(most.largestBook * 9, plat::kMaxCodebookEntries);
    EXPECT_LE(most.largestBookValues * 9, plat::kMaxCodebookValues);
    EXPECT_LE((most.heldBytes + most.decodeBytes) * 9, plat::kMaxHeaderBytes);
}
