#pragma once

#include "CCanvas.h"

#include <string>

// Writes the canvas as an 8-bit PNG, RGBA when `withAlpha`, else RGB.
// Returns false when the file cannot be written.
bool WritePng(const std::string &path, const CCanvas &canvas, bool withAlpha);
