// Loading of the game's Ogg Vorbis sounds into PCM that the mixer can play.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// The longest sound the game will hold. A hostile or broken file can claim
// hours of audio in a few bytes; anything past this is refused unread.
constexpr int kMaxSoundSeconds = 600;

// Decodes the Ogg Vorbis file at path into interleaved signed 16-bit samples
// of channels channels at rate frames per second (the audio device's format),
// replacing what samples held. The file must be mono or stereo, hold some
// audio, last no longer than kMaxSoundSeconds and end with its last page
// intact; these are checked before any sample is decoded. Returns false and
// says why in reason when the file cannot be used; samples is empty then.
bool DecodeOggFile(const char *path, int rate, int channels, std::vector<std::int16_t> &samples,
                   std::string &reason);

} // namespace plat
