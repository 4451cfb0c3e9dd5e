// Reading the game's picture and sound files, and reporting those that do not
// load.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// The largest picture or sound file the game reads, far above its own (none
// reaches half a megabyte). A larger file is refused from its size alone,
// before a byte of it is read: a sparse file can claim gigabytes that cost
// nothing on disk and seconds a gigabyte to read.
constexpr std::int64_t kMaxAssetBytes = 64 * 1024 * 1024;

// Reads the whole file into bytes. It must be a plain file: a FIFO or a
// device in its place would block the start for good, and a folder is no
// picture either; that is checked before any read, and the open itself never
// waits. False, with bytes empty and the reason, when the file cannot be
// opened, is no plain file, is larger than kMaxAssetBytes or cannot be read
// to its end.
bool ReadAssetFile(const char *path, std::vector<unsigned char> &bytes, std::string &reason);

// The one report of a picture, font or sound that did not load, whatever the
// service: a line in Log.txt, `<kind> "<name>" not loaded: <reason>`, and the
// same on stderr for the player. When the file's first folder is missing from
// the working folder altogether, the terminal gets one line for that folder
// instead, saying where the game looked.
void ReportNotLoaded(const char *kind, const char *name, const std::string &reason);

} // namespace plat
