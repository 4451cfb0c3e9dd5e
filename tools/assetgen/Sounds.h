#pragma once

#include "CAudioBuffer.h"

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
