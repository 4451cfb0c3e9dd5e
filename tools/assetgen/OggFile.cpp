/*
 * Encodes a CAudioBuffer into an Ogg Vorbis file with libvorbis and libogg. SEncoder holds the
 * encoder state for one call of WriteOgg. WriteOgg writes the three header packets through
 * WriteHeaders, then feeds the samples in chunks and calls Drain after each chunk, which turns
 * finished blocks into packets and full pages on disk. Every page goes out through WritePage, and
 * any short write makes the call return false.
 */
#include "OggFile.h"

#include <vorbis/vorbisenc.h>

#include <cstdio>
#include <memory>

namespace {

struct FileCloser {
    void operator()(std::FILE *f) const { std::fclose(f); }
};

// An Ogg page is two byte runs, header then body; the result is true only when both were written
// in full.
bool WritePage(std::FILE *file, const ogg_page &page) {
    return std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), file) ==
               static_cast<size_t>(page.header_len) &&
           std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), file) ==
               static_cast<size_t>(page.body_len);
}

// The libvorbis encoder state, torn down in the reverse order of setup.
struct SEncoder {
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    // Set only after every init step has succeeded. The destructor clears the dsp, block and
    // stream state only then, because they are never initialised when VBR setup fails.
    bool ready = false;

    SEncoder(int channels, float quality) {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
        if (vorbis_encode_init_vbr(&info, channels, CAudioBuffer::kRate, quality) != 0) {
            return;
        }
        vorbis_analysis_init(&dsp, &info);
        vorbis_block_init(&dsp, &block);
        ogg_stream_init(&stream, 0x7a41e11);
        ready = true;
    }
    ~SEncoder() {
        if (ready) {
            ogg_stream_clear(&stream);
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    SEncoder(const SEncoder &) = delete;
    SEncoder &operator=(const SEncoder &) = delete;
};

// The three header packets must come before any audio. Flushing, rather than paging out, forces
// them onto pages of their own, so the first audio packet starts on a fresh page.
bool WriteHeaders(SEncoder &e, std::FILE *file) {
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&e.dsp, &e.comment, &header, &comments, &codebooks);
    ogg_stream_packetin(&e.stream, &header);
    ogg_stream_packetin(&e.stream, &comments);
    ogg_stream_packetin(&e.stream, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&e.stream, &page) != 0) {
        if (!WritePage(file, page)) {
            return false;
        }
    }
    return true;
}

// Analyses each block the encoder can complete from the samples written so far and passes it
// through bitrate management. Pageout emits only full pages, so a partial page waits for a later
// call or for the final flush.
bool Drain(SEncoder &e, std::FILE *file) {
    ogg_packet packet;
    ogg_page page;
    while (vorbis_analysis_blockout(&e.dsp, &e.block) == 1) {
        vorbis_analysis(&e.block, nullptr);
        vorbis_bitrate_addblock(&e.block);
        while (vorbis_bitrate_flushpacket(&e.dsp, &packet) != 0) {
            ogg_stream_packetin(&e.stream, &packet);
            while (ogg_stream_pageout(&e.stream, &page) != 0) {
                if (!WritePage(file, page)) {
                    return false;
                }
            }
        }
    }
    return true;
}

} // namespace

bool WriteOgg(const std::string &path, const CAudioBuffer &sound, float quality) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    SEncoder e(sound.Channels(), quality);
    if (!file || !e.ready || !WriteHeaders(e, file.get())) {
        return false;
    }
    // Feeds the samples 4096 frames at a time, so 10000 frames go in as 4096, 4096 and 1808. Each
    // channel is copied into its own row of the encoder's planar buffer.
    constexpr int kChunk = 4096;
    for (int at = 0; at < sound.Frames(); at += kChunk) {
        const int count = std::min(kChunk, sound.Frames() - at);
        float **in = vorbis_analysis_buffer(&e.dsp, count);
        for (int ch = 0; ch < sound.Channels(); ++ch) {
            for (int i = 0; i < count; ++i) {
                in[ch][i] = sound.At(ch, at + i);
            }
        }
        vorbis_analysis_wrote(&e.dsp, count);
        if (!Drain(e, file.get())) {
            return false;
        }
    }
    // Writing zero frames marks the end of the stream. This Drain then emits the last packets, and
    // the flush below writes the leftover partial page.
    vorbis_analysis_wrote(&e.dsp, 0);
    if (!Drain(e, file.get())) {
        return false;
    }
    ogg_page page;
    while (ogg_stream_flush(&e.stream, &page) != 0) {
        if (!WritePage(file.get(), page)) {
            return false;
        }
    }
    return std::fflush(file.get()) == 0;
}
