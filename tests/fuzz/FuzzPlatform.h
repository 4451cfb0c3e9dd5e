// What the asset-loader fuzz targets share: the real platform layer, started
// once per process on SDL's offscreen video and dummy audio drivers, and a
// file of this process's own to hand each input to a loader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// This process's own directory for scratch files and the platform's lock.
const std::string &ScratchDirectory();

// Starts the platform; aborts when it cannot, so that a broken set-up never
// passes for a clean run. Each target starts it once, before the first input.
void Start();

// Ends and starts the platform again, dropping every asset it holds.
void RestartPlatform();

// Writes the input to this process's scratch file with the given extension
// and returns its path. The input gets the decoding budgets of a fresh start.
const std::string &WriteInput(const std::uint8_t *data, std::size_t size, const char *extension);

} // namespace fuzz
