// Any bytes as an Ogg Vorbis sound: a load either fails cleanly or gives a
// sound that plays once, loops and halts.
#include "platform/Platform.h"
#include "tests/fuzz/FuzzPlatform.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const int sound = LoadSoundFile(fuzz::WriteInput(data, size, ".ogg").c_str(), 3, -1);
    if (sound <= 0) {
        return 0;
    }
    StartSound(sound, kPlayOnce, 1);
    SetSoundLoopStart(1000, sound);
    StartSound(sound, kPlayLoop, 1);
    IsSoundPlaying(sound);
    HaltSound(sound);
    // Sounds are only let go when the platform ends; a run of good inputs
    // would otherwise fill the sound table and hold every decoded sample.
    fuzz::RestartPlatform();
    return 0;
}
