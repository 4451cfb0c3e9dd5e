#pragma once

#include "CAudioBuffer.h"

// Levels, of full scale, that leave the game's mixer room: music peaks at
// most -9 dBFS and effects at most -6 dBFS, so that the play music and an
// effect add up under full scale and an effect stands clearly above the
// music. Peaks are mastered half a decibel lower, since encoding moves them a
// little. Every piece of music is equally loud, at kMusicLoudness (RMS),
// unless that would lift its peaks too high.
constexpr float kMusicPeak = 0.335f;     // -9.5 dBFS
constexpr float kMusicLoudness = 0.063f; // -24 dBFS
constexpr float kEffectPeak = 0.473f;    // -6.5 dBFS

// The music: the two looping tracks start with a one-second intro that is
// heard once, after which the game loops from 1000 ms, so each track's end
// continues its 1000 ms point sample for sample.
CAudioBuffer MakeTitleMusic();
CAudioBuffer MakeMainMusic();
CAudioBuffer MakeFanfare();
CAudioBuffer MakeLament();

// The effects, each under a second and a half.
CAudioBuffer MakeDecision();
CAudioBuffer MakeGetItem();
CAudioBuffer MakeDamage();
CAudioBuffer MakeAlert();
CAudioBuffer MakeTimeUp();
