#pragma once

#include "CAudioBuffer.h"

// The instruments. Each adds one note to a buffer: `start` and `length` in
// seconds (how long the note is held; the sound may ring on after it), pitch
// in Hz, `gain` its loudness, `pan` its place from left (-1) to right (+1).
namespace voice {

float Hz(int midiNote);

struct SNote {
    double start;
    double length;
    float hz;
    float gain;
    float pan;
};

void Harp(CAudioBuffer &out, const SNote &n);
void Bell(CAudioBuffer &out, const SNote &n);
void Flute(CAudioBuffer &out, const SNote &n);
void Pad(CAudioBuffer &out, const SNote &n);
void SoftBass(CAudioBuffer &out, const SNote &n);
void Pulse(CAudioBuffer &out, const SNote &n, float duty);
void PluckBass(CAudioBuffer &out, const SNote &n);
void Stab(CAudioBuffer &out, const SNote &n);
void Brass(CAudioBuffer &out, const SNote &n);
void Timpani(CAudioBuffer &out, const SNote &n);
void Kick(CAudioBuffer &out, double start, float gain);
void Snare(CAudioBuffer &out, double start, float gain, unsigned seed);
void HiHat(CAudioBuffer &out, double start, float gain, unsigned seed);

} // namespace voice
