// Loading of the game's Ogg Vorbis sounds into PCM that the mixer can play.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace plat {

// The longest sound the game will hold, at the device's rate. A hostile or
// broken file can claim hours of audio in a few bytes; anything past this is
// refused unread.
constexpr int kMaxSoundSeconds = 600;

// Decodes the Ogg Vorbis file at path, read whole once, into interleaved
// signed 16-bit samples of channels channels at rate frames per second (the
// mixer's format), replacing what samples held. The file must be a plain file, mono or stereo,
// hold some audio and end with a whole page, which may be followed by bytes
// that are not a page (such as tags). Its frames, counted both as decoded from
// the file and as held at the mixer's rate, must number no more than
// kMaxSoundSeconds at that rate, nor than *framesLeft when that is given;
// these are checked from the file's headers before any sample is decoded, and
// again while decoding. *framesLeft is lowered by the frames decoded, whether
// or not the file loads. A stretch that cannot be decoded inside the stream is
// left out, with a line in Log.txt. Returns false and says why in reason when
// the file cannot be used; samples is empty then.
bool DecodeOggFile(const char *path, int rate, int channels, std::vector<std::int16_t> &samples,
                   std::string &reason, std::uint64_t *framesLeft = nullptr);

// The same for a file already read whole into bytes; name is the file's as
// Log.txt shows it. Before libvorbis sees the file, its Vorbis headers must
// be within the bounds of VorbisHeaders.h.
bool DecodeOggBytes(std::span<const unsigned char> bytes, const char *name, int rate, int channels,
                    std::vector<std::int16_t> &samples, std::string &reason,
                    std::uint64_t *framesLeft = nullptr);

} // namespace plat
