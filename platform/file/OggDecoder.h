// Reading the game's Ogg Vorbis sounds, from the bytes of their files, into
// PCM as the file holds it; the audio service brings it to the mixer's format.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace plat {

// The longest sound the game will hold, at the mixer's rate. A hostile or
// broken file can claim hours of audio in a few bytes; anything past this is
// refused unread.
constexpr int kMaxSoundSeconds = 600;

// A sound as its file holds it: interleaved signed 16-bit samples.
struct DecodedSound {
    std::vector<std::int16_t> samples;
    int channels = 0; // 1 or 2
    long rate = 0;    // frames per second
};

// Decodes a whole Ogg Vorbis file; name is the file's as Log.txt shows it.
// Before libvorbis sees the file, its Vorbis headers must be within the
// bounds of VorbisHeaders.h. The file must be mono or stereo, hold some
// audio and end with a whole page, which may be followed by bytes that are
// not a page (such as tags); every link of a chained file must share the
// first one's format. Its frames, counted both as decoded and as they will
// be held at the mixer's rate, must number no more than kMaxSoundSeconds at
// that rate, nor than *framesLeft when that is given; these are checked from
// the file's headers before any sample is decoded, and again while decoding.
// *framesLeft is lowered by the frames decoded, whether or not the file
// loads. A stretch that cannot be decoded inside the stream is left out,
// with a line in Log.txt. False, with sound empty and the reason, when the
// file cannot be used.
bool DecodeOgg(std::span<const unsigned char> bytes, const char *name, int rate,
               DecodedSound &sound, std::string &reason, std::uint64_t *framesLeft = nullptr);

} // namespace plat
