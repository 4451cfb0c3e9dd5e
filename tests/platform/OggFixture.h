// Small Ogg Vorbis files for the sound tests, written with libvorbisenc so
// that no test depends on a committed or downloaded recording.
#pragma once

#include "tests/platform/FixtureFile.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace fixture {

struct ToneToEncode {
    int channels = 1;
    long rate = 22050;
    long frames = 11025;
    // A tone of this amplitude (0 .. 1); each channel gets its own pitch.
    float amplitude = 0.5f;
    // When 0 or more, the tone stops after this many frames and silence
    // fills the rest.
    long toneFrames = -1;
    // libvorbisenc's quality, from -0.1 to 1.0.
    float quality = 0.3f;
    // Tags of the comment header: this many short ones, and one more of
    // this many bytes (such as a cover picture) when not 0.
    int tags = 0;
    long tagBytes = 0;
    int serial = 1;
};

inline void AppendPage(std::vector<unsigned char> &out, const ogg_page &page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// The encoded file, or nothing when libvorbisenc refuses the format.
inline std::vector<unsigned char> EncodeOgg(const ToneToEncode &tone) {
    std::vector<unsigned char> out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, tone.channels, tone.rate, tone.quality) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    for (int i = 0; i < tone.tags; ++i) {
        vorbis_comment_add_tag(&comment, "TITLE", ("tag " + std::to_string(i)).c_str());
    }
    if (tone.tagBytes > 0) {
        const std::string picture(static_cast<std::size_t>(tone.tagBytes), 'A');
        vorbis_comment_add_tag(&comment, "METADATA_BLOCK_PICTURE", picture.c_str());
    }
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, tone.serial);

    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) {
        AppendPage(out, page);
    }

    auto drain = [&] {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    AppendPage(out, page);
                }
            }
        }
    };
    const long chunk = 1024;
    for (long done = 0; done < tone.frames; done += chunk) {
        const long count = std::min(chunk, tone.frames - done);
        float **buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
        for (int c = 0; c < tone.channels; ++c) {
            const double step =
                2.0 * std::numbers::pi * 220.0 * (c + 1) / static_cast<double>(tone.rate);
            for (long i = 0; i < count; ++i) {
                const bool sounding = tone.toneFrames < 0 || done + i < tone.toneFrames;
                buffer[c][i] =
                    sounding ? tone.amplitude * static_cast<float>(std::sin(step * (done + i)))
                             : 0.0f;
            }
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(count));
        drain();
    }
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    while (ogg_stream_flush(&stream, &page) != 0) {
        AppendPage(out, page);
    }

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

// links files of the tone one after the other, each a stream of its own:
// a chained file.
inline std::vector<unsigned char> EncodeChained(ToneToEncode tone, int links) {
    std::vector<unsigned char> out;
    for (int i = 0; i < links; ++i) {
        tone.serial = 1 + i;
        const std::vector<unsigned char> link = EncodeOgg(tone);
        out.insert(out.end(), link.begin(), link.end());
    }
    return out;
}

inline std::string WriteOgg(const std::string &path, const ToneToEncode &tone) {
    WriteBytes(path, EncodeOgg(tone));
    return path;
}

} // namespace fixture
