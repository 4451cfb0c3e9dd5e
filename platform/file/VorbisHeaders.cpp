#include "platform/file/VorbisHeaders.h"
#include "platform/core/Core.h"

#include "platform/file/VorbisSetup.h"

#include <ogg/ogg.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

namespace plat {
namespace {

constexpr std::uint64_t kMegabyte = 1024 * 1024;

std::string Megabytes(std::uint64_t bytes) {
    return std::to_string((bytes + kMegabyte - 1) / kMegabyte) + " MB";
}

// The page that starts at an offset, found as libogg finds one: the capture
// pattern, then the header and the body within the bytes, and the checksum
// right. checked counts the bytes whose checksum was worked out.
bool PageAt(std::span<const unsigned char> bytes, std::size_t at, ogg_page &page,
            std::uint64_t &checked) {
    const std::size_t left = bytes.size() - at;
    const unsigned char *start = bytes.data() + at;
    if (left < 27 || std::memcmp(start, "OggS", 4) != 0 ||
        left < 27 + static_cast<std::size_t>(start[26])) {
        return false;
    }
    const std::size_t headerSize = 27 + static_cast<std::size_t>(start[26]);
    std::size_t bodySize = 0;
    for (std::size_t i = 27; i < headerSize; ++i) {
        bodySize += start[i];
    }
    if (left - headerSize < bodySize) {
        return false;
    }
    checked += headerSize + bodySize;
    // The checksum is worked out with its own field zeroed, on a copy.
    std::array<unsigned char, 27 + 255> header{};
    std::memcpy(header.data(), start, headerSize);
    std::memset(&header[22], 0, 4);
    ogg_page copy{header.data(), static_cast<long>(headerSize),
                  const_cast<unsigned char *>(start + headerSize), static_cast<long>(bodySize)};
    ogg_page_checksum_set(&copy);
    if (std::memcmp(&header[22], start + 22, 4) != 0) {
        return false;
    }
    page = {const_cast<unsigned char *>(start), static_cast<long>(headerSize),
            const_cast<unsigned char *>(start + headerSize), static_cast<long>(bodySize)};
    return true;
}

std::span<const unsigned char> Bytes(const ogg_packet &packet) {
    return {packet.packet, static_cast<std::size_t>(packet.bytes)};
}

struct StreamFree {
    void operator()(ogg_stream_state *stream) const {
        ogg_stream_clear(stream);
        delete stream;
    }
};
using StreamPtr = std::unique_ptr<ogg_stream_state, StreamFree>;

StreamPtr NewStream(int serial) {
    StreamPtr stream(new ogg_stream_state);
    ogg_stream_init(stream.get(), serial);
    return stream;
}

// One Vorbis stream whose three headers are still coming in.
struct Headers {
    StreamPtr stream;
    std::size_t link = 0;
    int read = 0; // packets
    VorbisIdHeader id;
    VorbisHeaderCost cost;
};

class CHeaderWalk {
public:
    // Takes the file's pages one after the other; false, with the reason,
    // once the file is refused.
    bool Page(ogg_page &page, std::string &reason);
    // What the whole file would take, once every page is in.
    bool Finish(std::string &reason) const;

private:
    bool StartStream(ogg_page &page, std::string &reason);
    bool Take(Headers &headers, const ogg_packet &packet, std::string &reason);
    bool Within(std::string &reason) const;

    std::map<int, Headers> mReading; // by serial number
    int mStreams = 0;
    // For each link (a run of pages that begin streams, and what follows
    // them), whether a Vorbis stream of it has whole headers.
    std::vector<bool> mLinksWhole;
    bool mAfterStart = false; // the last page began a stream
    VorbisHeaderCost mDone;   // of the streams whose headers are all in
    StreamPtr mProbe = NewStream(0);
};

bool CHeaderWalk::Page(ogg_page &page, std::string &reason) {
    if (ogg_page_bos(&page) != 0) {
        if (!mAfterStart) {
            mLinksWhole.push_back(false);
        }
        mAfterStart = true;
        return StartStream(page, reason);
    }
    mAfterStart = false;
    const auto found = mReading.find(ogg_page_serialno(&page));
    if (found == mReading.end()) {
        return true;
    }
    Headers &headers = found->second;
    ogg_stream_pagein(headers.stream.get(), &page);
    ogg_packet packet;
    int got = 0;
    while (headers.read < 3 && (got = ogg_stream_packetout(headers.stream.get(), &packet)) > 0) {
        if (!Take(headers, packet, reason)) {
            return false;
        }
    }
    // A lost header page, or all three in: libvorbis reads no more of them.
    if (got < 0 || headers.read == 3) {
        mReading.erase(found);
    }
    return true;
}

// A stream is Vorbis when the first page's first packet is a Vorbis
// identification header, as vorbisfile tells.
bool CHeaderWalk::StartStream(ogg_page &page, std::string &reason) {
    const int serial = ogg_page_serialno(&page);
    mReading.erase(serial);
    if (++mStreams > kMaxStreams) {
        return Refuse("more than " + std::to_string(kMaxStreams) + " streams", reason);
    }
    ogg_stream_reset_serialno(mProbe.get(), serial);
    ogg_stream_pagein(mProbe.get(), &page);
    ogg_packet packet;
    VorbisIdHeader id;
    if (ogg_stream_packetout(mProbe.get(), &packet) <= 0 ||
        !ReadVorbisIdHeader(Bytes(packet), id)) {
        return true;
    }
    Headers &headers = mReading[serial];
    headers.stream = NewStream(serial);
    headers.link = mLinksWhole.size() - 1;
    headers.id = id;
    headers.read = 1;
    ogg_stream_pagein(headers.stream.get(), &page);
    ogg_stream_packetout(headers.stream.get(), &packet);
    while (headers.read < 3 && ogg_stream_packetout(headers.stream.get(), &packet) > 0) {
        if (!Take(headers, packet, reason)) {
            return false;
        }
    }
    if (headers.read == 3) {
        mReading.erase(serial);
    }
    return true;
}

// The comment header, then the setup header. A damaged one ends the stream
// for libvorbis, which has taken by then what it read before the damage.
bool CHeaderWalk::Take(Headers &headers, const ogg_packet &packet, std::string &reason) {
    VorbisHeaderCost cost;
    const bool setup = headers.read == 2;
    const bool whole = setup ? MeasureVorbisSetup(Bytes(packet), headers.id, cost)
                             : MeasureVorbisComments(Bytes(packet), cost);
    headers.read = whole ? headers.read + 1 : 3;
    if (whole && setup) {
        mLinksWhole[headers.link] = true;
    }
    mDone.heldBytes += cost.heldBytes;
    mDone.decodeBytes = std::max(mDone.decodeBytes, cost.decodeBytes);
    mDone.largestBook = std::max(mDone.largestBook, cost.largestBook);
    mDone.largestBookValues = std::max(mDone.largestBookValues, cost.largestBookValues);
    if (!Within(reason)) {
        return false;
    }
    if (!whole && setup) {
        return Refuse("a damaged Vorbis setup header", reason);
    }
    return true;
}

// libvorbisfile loses the headers it has read of a chained file's links
// when a later link fails to open, for as long as the game runs: every link
// must have whole Vorbis headers.
bool CHeaderWalk::Finish(std::string &reason) const {
    if (mLinksWhole.size() > 1 &&
        std::find(mLinksWhole.begin(), mLinksWhole.end(), false) != mLinksWhole.end()) {
        return Refuse("a chained link without whole Vorbis headers", reason);
    }
    return Within(reason);
}

bool CHeaderWalk::Within(std::string &reason) const {
    if (mDone.largestBook > kMaxCodebookEntries) {
        return Refuse("a codebook of " + std::to_string(mDone.largestBook) + " entries (at most " +
                          std::to_string(kMaxCodebookEntries) + " are played)",
                      reason);
    }
    if (mDone.largestBookValues > kMaxCodebookValues) {
        return Refuse("a codebook of " + std::to_string(mDone.largestBookValues) +
                          " values (at most " + std::to_string(kMaxCodebookValues) + " are played)",
                      reason);
    }
    const std::uint64_t bytes = mDone.heldBytes + mDone.decodeBytes;
    if (bytes > kMaxHeaderBytes) {
        return Refuse("its headers would take " + Megabytes(bytes) + " of memory (at most " +
                          Megabytes(kMaxHeaderBytes) + ")",
                      reason);
    }
    return true;
}

} // namespace

bool CheckVorbisHeaders(std::span<const unsigned char> bytes, std::string &reason) {
    const std::string_view text(reinterpret_cast<const char *>(bytes.data()), bytes.size());
    // Checking a page costs its length. A file of page starts that fail
    // their checksums, each claiming a long page, would cost its length many
    // times over (libogg would pay it too): a whole file is checked once,
    // with room for some damaged pages besides.
    const std::uint64_t mostChecked = 2 * bytes.size() + 4 * kMegabyte;
    std::uint64_t checked = 0;
    CHeaderWalk walk;
    for (std::size_t at = text.find("OggS"); at != std::string_view::npos;) {
        ogg_page page;
        if (!PageAt(bytes, at, page, checked)) {
            if (checked > mostChecked) {
                return Refuse("too many damaged pages", reason);
            }
            at = text.find("OggS", at + 1);
            continue;
        }
        const std::size_t end = at + static_cast<std::size_t>(page.header_len + page.body_len);
        for (std::size_t inner = text.find("OggS", at + 1); inner < end;
             inner = text.find("OggS", inner + 1)) {
            ogg_page hidden;
            if (PageAt(bytes, inner, hidden, checked)) {
                return Refuse("a page hidden inside another page", reason);
            }
            if (checked > mostChecked) {
                return Refuse("too many damaged pages", reason);
            }
        }
        if (!walk.Page(page, reason)) {
            return false;
        }
        at = text.find("OggS", end);
    }
    return walk.Finish(reason);
}

} // namespace plat
