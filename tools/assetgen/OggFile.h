#pragma once

#include "CAudioBuffer.h"

#include <string>

// Encodes the buffer as Ogg Vorbis at the given quality (-0.1 .. 1). The
// stream's serial number is fixed so that the same sound gives the same file.
// Returns false when the file cannot be written.
bool WriteOgg(const std::string &path, const CAudioBuffer &sound, float quality);
