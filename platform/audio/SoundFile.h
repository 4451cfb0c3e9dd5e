// A sound file brought to the mixer's format: read whole, decoded, then
// converted to the mixer's rate and the device's channels.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace plat {

// Reads the Ogg Vorbis file at path once (AssetFile.h), decodes it
// (OggDecoder.h, whose rules and budget it keeps) and converts it into
// interleaved signed 16-bit samples of channels channels at rate frames per
// second, replacing what samples held. The conversion to the mixer's rate is
// done on the whole sound, which keeps its length to the frame. False, with
// samples empty and the reason, when the file cannot be used.
bool DecodeOggFile(const char *path, int rate, int channels, std::vector<std::int16_t> &samples,
                   std::string &reason, std::uint64_t *framesLeft = nullptr);

// The same for a file already read whole into bytes; name is the file's as
// Log.txt shows it.
bool DecodeOggBytes(std::span<const unsigned char> bytes, const char *name, int rate, int channels,
                    std::vector<std::int16_t> &samples, std::string &reason,
                    std::uint64_t *framesLeft = nullptr);

} // namespace plat
