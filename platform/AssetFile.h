// Opening the game's picture and sound files, and telling the player about
// those that do not load.
#pragma once

#include <cstdint>
#include <string>

namespace plat {

struct AssetFile {
    int fd = -1; // -1: not opened
    std::int64_t size = 0;
};

// Opens the file for reading, after checking that it is a plain file: a FIFO
// or a device in its place would block the start for good, and a folder is
// no picture either. The check comes before any read, and the open itself
// never waits. On failure fd is -1 and reason says why.
AssetFile OpenAssetFile(const char *path, std::string &reason);

// Says on stderr that the file did not load, and why; the caller logs it.
// When the file's first folder is missing from the working folder
// altogether, one line for that folder says instead where the game looked.
void TellAssetNotLoaded(const char *path, const std::string &reason);

} // namespace plat
