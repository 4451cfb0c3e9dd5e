// Placeholder until the sound service lands.
#include "platform/Internal.h"
#include "platform/Platform.h"

namespace plat {
void SoundStart() {}
void SoundEnd() {}
} // namespace plat

int LoadSoundFile(const char*, int, int) { return -1; }
int SetSoundLoopStart(int, int) { return -1; }
int StartSound(int, int, int) { return -1; }
int HaltSound(int) { return -1; }
int IsSoundPlaying(int) { return -1; }
