/*
 * Storage for the scores and the HARD flag, starting at zero and false.
 */
#include "frame/Scores.h"

int gAttack = 0;
int gDefense = 0;
int gRecovery = 0;
bool gHardMode = false;
