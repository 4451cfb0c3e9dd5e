/*
 * Reads a whole asset file into memory and reports one that could not be loaded. ReadAssetFile
 * opens the path read-only, takes only a regular file, refuses one above kMaxAssetBytes, and reads
 * the rest in full, filling reason on every failure. ReportNotLoaded logs the failure, then tells
 * the player on stderr. A relative path whose first folder is missing from the working folder gets
 * a single line for that folder, naming where the game was started, instead of a line for each
 * file.
 */
#include "platform/file/AssetFile.h"

#include "platform/core/Core.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {
namespace {

const char *WhatItIs(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "not a regular file (a folder)";
    }
    if (S_ISFIFO(mode)) {
        return "not a regular file (a FIFO)";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "not a regular file (a device)";
    }
    return "not a regular file";
}

// The first folder of a relative path when it is missing from the working
// folder; empty otherwise.
std::string MissingFirstFolder(const char *path) {
    const std::filesystem::path file(path);
    if (file.is_absolute() || !file.has_parent_path()) {
        return {};
    }
    // The first element of a relative path, so for "pics/a.png" it is "pics". An is_directory
    // error counts as missing.
    const std::filesystem::path first = *file.begin();
    std::error_code error;
    return std::filesystem::is_directory(first, error) ? std::string() : first.string();
}

bool ReadAll(int fd, unsigned char *to, std::size_t size) {
    while (size > 0) {
        const ssize_t got = read(fd, to, size);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        // A short read moves on and asks for the rest. An end of file before the size fstat
        // reported returns 0 and fails the whole read.
        to += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

struct OpenFile {
    int fd = -1;
    std::int64_t size = 0;
};

bool OpenAssetFile(const char *path, OpenFile &file, std::string &reason) {
    if (path == nullptr || path[0] == '\0') {
        return Refuse("no file name", reason);
    }
    // O_NONBLOCK keeps a FIFO without a writer from holding up the open; the fstat check then
    // turns it away.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return Refuse(std::strerror(errno), reason);
    }
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        reason = S_ISREG(status.st_mode) ? std::strerror(errno) : WhatItIs(status.st_mode);
        close(fd);
        return false;
    }
    // The descriptor stays open for ReadAssetFile, which closes it whether or not the read
    // succeeds.
    file = {fd, static_cast<std::int64_t>(status.st_size)};
    return true;
}

// On stderr: the caller has logged it.
void TellNotLoaded(const char *path, const std::string &reason) {
    if (path == nullptr || path[0] == '\0') {
        TellPlayer("a file without a name not loaded");
        return;
    }
    const std::string folder = MissingFirstFolder(path);
    if (folder.empty()) {
        TellPlayer("%s not loaded: %s", path, reason.c_str());
        return;
    }
    // One line for the folder, not one for each of its files.
    static std::set<std::string> told;
    // The set is static, so each missing folder is told once for the rest of the process; insert's
    // second is true only the first time.
    if (told.insert(folder).second) {
        std::error_code error;
        const std::string here = std::filesystem::current_path(error).string();
        TellPlayer("no folder %s/ in %s, where %s was looked for; start the game from the "
                   "folder that holds its pictures and sounds",
                   folder.c_str(), here.c_str(), path);
    }
}

} // namespace

bool ReadAssetFile(const char *path, std::vector<unsigned char> &bytes, std::string &reason) {
    bytes.clear();
    OpenFile file;
    if (!OpenAssetFile(path, file, reason)) {
        return false;
    }
    bool read = false;
    // The size is checked before the buffer is sized, so an oversized file allocates nothing.
    if (file.size > kMaxAssetBytes) {
        reason = "the file is larger than " + std::to_string(kMaxAssetBytes / (1024 * 1024)) +
                 " MB (" + std::to_string(file.size) + " bytes)";
    } else {
        bytes.resize(static_cast<std::size_t>(file.size));
        read = ReadAll(file.fd, bytes.data(), bytes.size());
        if (!read) {
            reason = "the file cannot be read";
            bytes = {};
        }
    }
    close(file.fd);
    return read;
}

void ReportNotLoaded(const char *kind, const char *name, const std::string &reason) {
    // A null name is logged as "(no name)"; TellNotLoaded handles a null or empty name itself.
    LogLine("%s \"%s\" not loaded: %s", kind, name != nullptr ? name : "(no name)", reason.c_str());
    TellNotLoaded(name, reason);
}

} // namespace plat
