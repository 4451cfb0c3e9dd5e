#include "platform/audio/SoundFile.h"

#include "tests/platform/LogFile.h"
#include "tests/platform/OggFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

using fixture::ToneToEncode;

namespace {

int Peak(const std::vector<std::int16_t> &samples, std::size_t first, std::size_t step) {
    int peak = 0;
    for (std::size_t i = first; i < samples.size(); i += step) {
        peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    }
    return peak;
}

using Bytes = std::vector<unsigned char>;

// Where each Ogg page of an encoded file starts.
std::vector<std::size_t> PageStarts(const Bytes &bytes) {
    const std::string_view view(reinterpret_cast<const char *>(bytes.data()), bytes.size());
    std::vector<std::size_t> starts;
    for (std::size_t at = view.find("OggS"); at != std::string_view::npos;
         at = view.find("OggS", at + 1)) {
        starts.push_back(at);
    }
    return starts;
}

// The file with its last page's end-of-stream flag cleared, the page's
// checksum made right again: what a writer that never sets the flag leaves.
Bytes WithoutEndFlag(Bytes bytes) {
    const std::size_t at = PageStarts(bytes).back();
    bytes[at + 5] &= static_cast<unsigned char>(~0x04u);
    ogg_page page;
    page.header = &bytes[at];
    page.header_len = 27 + bytes[at + 26];
    page.body = &bytes[at] + page.header_len;
    page.body_len = static_cast<long>(bytes.size() - at) - page.header_len;
    ogg_page_checksum_set(&page);
    return bytes;
}

// One page in the middle of the audio damaged, so its checksum fails and the
// stream has a hole there. The first two pages hold the headers.
Bytes WithADamagedPage(Bytes bytes) {
    const auto starts = PageStarts(bytes);
    bytes[starts[2 + (starts.size() - 2) / 2] + 100] ^= 0x55;
    return bytes;
}

Bytes Append(Bytes bytes, std::string_view more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
    return bytes;
}

bool SidesAlike(const std::vector<std::int16_t> &stereo) {
    for (std::size_t i = 0; i + 1 < stereo.size(); i += 2) {
        if (stereo[i] != stereo[i + 1]) {
            return false;
        }
    }
    return true;
}

} // namespace

TEST(OggDecoder, GoodFilesArriveInTheDeviceRateAndChannels) {
    struct Case {
        const char *name;
        ToneToEncode tone;
        int rate;
        int channels;
    };
    const Case cases[] = {
        {"mono_same_rate.ogg", {1, 44100, 22050}, 44100, 2},
        {"mono_upsampled.ogg", {1, 22050, 11025}, 44100, 2},
        {"stereo_same_rate.ogg", {2, 44100, 11025}, 44100, 2},
        {"stereo_from_48k.ogg", {2, 48000, 48000 + 7}, 44100, 2},
        {"stereo_to_48k.ogg", {2, 44100, 44100 + 7}, 48000, 2},
        {"stereo_to_mono_48k.ogg", {2, 32000, 8000}, 48000, 1},
        {"mono_from_8k.ogg", {1, 8000, 8001}, 44100, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = fixture::WriteOgg(std::string("decoder_") + c.name, c.tone);
        std::vector<std::int16_t> samples;
        std::string reason;
        ASSERT_TRUE(plat::DecodeOggFile(path.c_str(), c.rate, c.channels, samples, reason))
            << reason;

        // The same length in time, to the frame: a loop point or the end of
        // a sound falls where it should.
        const double expected = static_cast<double>(c.tone.frames) * c.rate / c.tone.rate;
        const auto frames = static_cast<double>(samples.size()) / c.channels;
        EXPECT_EQ(samples.size() % static_cast<std::size_t>(c.channels), 0u);
        EXPECT_NEAR(frames, expected, 1.0);
        // A tone of half the full scale, somewhat changed by the lossy codec.
        EXPECT_GT(Peak(samples, 0, static_cast<std::size_t>(c.channels)), 12000);
        EXPECT_LT(Peak(samples, 0, static_cast<std::size_t>(c.channels)), 22000);
        if (c.channels == 2) {
            const bool sameSides = SidesAlike(samples);
            EXPECT_EQ(sameSides, c.tone.channels == 1) << "mono fills both sides alike";
        }
    }
}

TEST(OggDecoder, UnusableFilesAreRefusedWithTheirReason) {
    const std::vector<unsigned char> good = fixture::EncodeOgg({1, 22050, 22050});
    ASSERT_GT(good.size(), 1000u);
    const std::vector<unsigned char> png = {
        0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I',  'H',  'D',  'R', 0,
        0,    0,   1,   0,   0,    0,    1,    8,    6, 0, 0, 0,  0x1f, 0x15, 0xc4, 0x89};
    const std::string text = "This is not a sound at all, just some words.";
    std::vector<unsigned char> damaged = good;
    damaged[40] ^= 0xff; // inside the identification header

    struct Case {
        const char *name;
        std::vector<unsigned char> bytes;
        const char *reason;
    };
    const Case cases[] = {
        {"empty.ogg", {}, "empty"},
        {"png.ogg", png, "not an Ogg Vorbis file"},
        {"text.ogg", {text.begin(), text.end()}, "not an Ogg Vorbis file"},
        {"half.ogg",
         {good.begin(), good.begin() + static_cast<long>(good.size() / 2)},
         "truncated"},
        {"short_by_one.ogg", {good.begin(), good.end() - 1}, "truncated"},
        {"cut_in_a_page_start.ogg", Append(good, "Og"), "truncated"},
        {"next_page_cut.ogg", Append(good, std::string_view("OggS\0\2", 6)), "truncated"},
        {"damaged_header.ogg", damaged, "Vorbis"},
        {"no_audio.ogg", fixture::EncodeOgg({1, 22050, 0}), "no audio"},
        {"three_channels.ogg", fixture::EncodeOgg({3, 22050, 4410}), "3 channels"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = std::string("decoder_") + c.name;
        fixture::WriteBytes(path, c.bytes);
        std::vector<std::int16_t> samples(5, 1);
        std::string reason;
        EXPECT_FALSE(plat::DecodeOggFile(path.c_str(), 44100, 2, samples, reason));
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
        EXPECT_TRUE(samples.empty());
    }
}

// Files that common tools leave behind and that vorbisfile plays: they load,
// and lose nothing but what is damaged.
TEST(OggDecoder, FilesWithHarmlessFlawsLoad) {
    const long frames = 4 * 44100;
    const Bytes good = fixture::EncodeOgg({2, 44100, frames});
    ASSERT_GE(PageStarts(good).size(), 6u);
    const auto lastPage = static_cast<long>(PageStarts(good).back());
    struct Case {
        const char *name;
        Bytes bytes;
        // false: some audio is lost, but most of it plays. Without the end
        // flag the last block is not trimmed, so a whole sound may run on by
        // less than a block.
        bool whole;
        const char *log; // what Log.txt says of the file, if anything
    };
    const Case cases[] = {
        {"tagged.ogg", Append(good, "TAG" + std::string(125, ' ')), true, nullptr},
        {"zero_padded.ogg", Append(good, std::string(3000, '\0')), true, nullptr},
        {"no_end_flag.ogg", WithoutEndFlag(good), true, nullptr},
        // Every page left is whole: nothing tells it from a stream whose
        // writer never set the end flag, so it plays what it has.
        {"cut_between_pages.ogg", {good.begin(), good.begin() + lastPage}, false, nullptr},
        {"damaged_page.ogg", WithADamagedPage(good), false, "damaged stretch of audio left out"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = std::string("decoder_") + c.name;
        fixture::WriteBytes(path, c.bytes);
        std::vector<std::int16_t> samples;
        std::string reason;
        ASSERT_TRUE(plat::DecodeOggFile(path.c_str(), 44100, 2, samples, reason)) << reason;
        const auto decoded = static_cast<long>(samples.size()) / 2;
        if (c.whole) {
            EXPECT_GE(decoded, frames);
            EXPECT_LT(decoded, frames + 2048);
        } else {
            EXPECT_LT(decoded, frames);
            EXPECT_GT(decoded, frames / 2);
        }
        EXPECT_GT(Peak(samples, 0, 2), 12000);
        const std::string line = LastLogLine("\"" + path + "\"");
        if (c.log == nullptr) {
            EXPECT_EQ(line, "");
        } else {
            EXPECT_NE(line.find(c.log), std::string::npos) << line;
        }
    }
}

TEST(OggDecoder, MissingPathsAndDirectoriesAreRefused) {
    std::filesystem::create_directories("decoder_a_directory.ogg");
    struct Case {
        const char *path;
        const char *reason;
    };
    const Case cases[] = {
        {"decoder_nowhere.ogg", "No such file"},
        {"decoder_a_directory.ogg", "not a regular file"},
        {"", "no file name"},
        {nullptr, "no file name"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path != nullptr ? c.path : "(null)");
        std::vector<std::int16_t> samples;
        std::string reason;
        EXPECT_FALSE(plat::DecodeOggFile(c.path, 44100, 2, samples, reason));
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    }
}

// Ten minutes of silence compress to a few kilobytes, so the length check
// is what keeps a small file from taking a hundred megabytes.
TEST(OggDecoder, TheLengthLimitLiesAtTenMinutes) {
    struct Case {
        long frames;
        bool loads;
    };
    const Case cases[] = {{600 * 2000, true}, {600 * 2000 + 1, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.frames);
        const std::string path = fixture::WriteOgg("decoder_long.ogg", {1, 2000, c.frames, 0.0f});
        std::vector<std::int16_t> samples;
        std::string reason;
        EXPECT_EQ(plat::DecodeOggFile(path.c_str(), 2000, 1, samples, reason), c.loads) << reason;
        if (!c.loads) {
            EXPECT_NE(reason.find("lasts longer than 10 minutes"), std::string::npos)
                << "refused from the declared length, before decoding: " << reason;
        }
        EXPECT_EQ(samples.size(), c.loads ? static_cast<std::size_t>(c.frames) : 0u);
    }
}

// The cap counts frames at the device's rate, or the frames read from the
// file where those are more: a file of a higher rate than the device's buys
// no more decoding.
TEST(OggDecoder, TheLengthLimitCountsFramesAtTheDevicesRate) {
    struct Case {
        long fileRate;
        long seconds;
        int deviceRate;
        bool loads;
    };
    const Case cases[] = {
        {2000, 600, 4000, true},  // ten minutes, held at twice the file's rate
        {4000, 299, 2000, true},  // read at twice the device's rate
        {4000, 301, 2000, false}, // more than ten minutes of the device's frames read
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.fileRate) + " Hz for " + std::to_string(c.seconds) + " s");
        const std::string path =
            fixture::WriteOgg("decoder_rates.ogg", {1, c.fileRate, c.seconds * c.fileRate, 0.0f});
        std::vector<std::int16_t> samples;
        std::string reason;
        EXPECT_EQ(plat::DecodeOggFile(path.c_str(), c.deviceRate, 1, samples, reason), c.loads)
            << reason;
        if (!c.loads) {
            EXPECT_NE(reason.find("10 minutes"), std::string::npos) << reason;
        }
    }
}

TEST(OggDecoder, WhatTheRunsBudgetLeavesBoundsTheSound) {
    const std::string path = fixture::WriteOgg("decoder_budget.ogg", {1, 2000, 2000});
    std::vector<std::int16_t> samples;
    std::string reason;
    std::uint64_t left = 1999;
    EXPECT_FALSE(plat::DecodeOggFile(path.c_str(), 2000, 1, samples, reason, &left));
    EXPECT_NE(reason.find("budget"), std::string::npos) << reason;
    EXPECT_EQ(left, 1999u) << "refused before decoding";

    left = 5000;
    ASSERT_TRUE(plat::DecodeOggFile(path.c_str(), 2000, 1, samples, reason, &left)) << reason;
    EXPECT_EQ(left, 3000u);
}
