// What the audio service offers the rest of the layer.
#pragma once

namespace plat {

// Sound.cpp: sounds and the mixer.
void SoundStart();
void SoundEnd(); // closes the device and frees every sound

} // namespace plat
