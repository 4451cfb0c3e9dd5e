#pragma once

// What a play has earned, judged by the result screen. Zeroed at start-up and
// whenever play starts.
extern int gAttack;
extern int gDefense;
extern int gRecovery;

// HARD mode raises the result screen's thresholds. Cleared at start-up and
// whenever the title screen opens; only the title toggles it.
extern bool gHardMode;
