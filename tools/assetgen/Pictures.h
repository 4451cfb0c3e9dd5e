#pragma once

#include "CCanvas.h"

// The full-window pictures, 640 x 480.
CCanvas MakeBackground();
CCanvas MakeTitle();
CCanvas MakeResult(bool success);
