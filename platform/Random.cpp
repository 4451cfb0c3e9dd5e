// Placeholder until the random service lands.
#include "platform/Platform.h"

int RandomUpTo(int) { return 0; }
