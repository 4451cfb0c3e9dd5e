// Opening the game's picture and sound files, and telling the player about
// those that do not load.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

// The largest picture or sound file the game reads, far above its own (none
// reaches half a megabyte). A larger file is refused from its size alone,
// before a byte of it is read: a sparse file can claim gigabytes that cost
// nothing on disk and seconds a gigabyte to read.
constexpr std::int64_t kMaxAssetBytes = 64 * 1024 * 1024;

// Reads the whole file into bytes, after OpenAssetFile's checks. False, with
// bytes empty and the reason, when it cannot be opened, is larger than
// kMaxAssetBytes or cannot be read to its end.
bool ReadAssetFile(const char *path, std::vector<unsigned char> &bytes, std::string &reason);

// Says on stderr that the file did not load, and why; the caller logs it.
// When the file's first folder is missing from the working folder
// altogether, one line for that folder says instead where the game looked.
void TellAssetNotLoaded(const char *path, const std::string &reason);

} // namespace plat
