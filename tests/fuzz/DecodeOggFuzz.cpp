// Any bytes as an Ogg Vorbis sound, decoded from memory by the sound loader's
// own decoder without the platform: thousands of inputs a second, where a
// load through the platform manages tens. A load either fails cleanly or
// gives whole frames of the device's format. fuzz_load_sound_file still goes
// where this one does not: reading the file, the sound table, and the mixer
// playing, looping and halting what was decoded.
#include "platform/audio/SoundFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    constexpr int kRate = 44100;
    constexpr int kChannels = 2;
    // Half a minute of the budget: a few bytes can claim ten minutes of
    // silence, which would slow every such input to seconds.
    std::uint64_t framesLeft = 30 * kRate;
    std::vector<std::int16_t> samples;
    std::string reason;
    const bool loaded = plat::DecodeOggBytes(std::span(data, size), "fuzz input", kRate, kChannels,
                                             samples, reason, &framesLeft);
    if (loaded == reason.empty() && samples.size() % kChannels == 0 && loaded == !samples.empty()) {
        return 0;
    }
    std::abort();
}
