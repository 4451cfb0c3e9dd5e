// Bounds on what a sound file's Vorbis headers may ask of libvorbis, checked
// on the file's bytes before libvorbis reads any of them. libvorbis trusts a
// setup header's sizes: a few kilobytes can make it sort a million codebook
// entries on the stack (a crash) or set aside gigabytes of tables.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace plat {

// The bounds, far above what encoders write. libvorbisenc, at every quality
// from -0.1 to 1.0, every rate it takes from 8 to 192 kHz, mono and stereo,
// writes codebooks of at most 625 used entries (6,561 in all, most of them
// unused) and 52,488 values (entries times dimensions), and headers that
// take libvorbis at most 40 KB a link to hold and 0.31 MB to ready for
// decoding (tests/platform/VorbisHeadersTest.cpp measures them). FFmpeg's own
// encoder (5.1; stereo only, one set of tables at every rate and quality)
// writes less: 289 used entries, 52,488 values, 30 KB and 0.19 MB.
//
// The most entries one codebook may use: 100 times libvorbisenc's largest,
// 10 times all the entries of its largest. libvorbis sorts 12 bytes for each
// on the stack (768 KB at this bound, of the main thread's 8 MB).
constexpr std::uint64_t kMaxCodebookEntries = 65536;
// The most values of one codebook, 20 times libvorbisenc's largest: libvorbis
// keeps 4 or 8 bytes of each.
constexpr std::uint64_t kMaxCodebookValues = 1 << 20;
// The most memory that libvorbis may take for the headers: every link's held
// at once, with the largest of one link's set-up for decoding. 180 times a
// libvorbisenc link, and room for kMaxStreams of them.
constexpr std::uint64_t kMaxHeaderBytes = 64ull * 1024 * 1024;
// The most logical streams (a chained file has one a link): vorbisfile looks
// each new one up among all those of its link, and goes down one call deeper
// for each link. A game sound has one or a few; a file of 1,000 libvorbisenc
// links loads, while 50,000 small links overflow vorbisfile's stack and
// 100,000 empty streams hold it for 1.5 s.
constexpr int kMaxStreams = 1024;

// True when the bytes (a whole Ogg file) are fit for libvorbis; false, with
// the reason, when not. Every Vorbis stream's headers, in every link, are measured. A file is
// refused too when a whole page hides inside another (libvorbis seeks into
// the middle of pages when it looks for links, and could find there headers
// that a walk from page to page never sees), when a link of a chained file
// lacks whole Vorbis headers, or when it has so many damaged pages that
// checking them would cost many times its length.
bool CheckVorbisHeaders(std::span<const unsigned char> bytes, std::string &reason);

} // namespace plat
