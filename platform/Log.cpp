#include "platform/Internal.h"

#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char *kLogName = "Log.txt";

struct LogFile {
    std::FILE *file = nullptr;
    bool opened = false; // OpenLog has run, whether or not it found a usable file
    std::chrono::steady_clock::time_point openedAt;
    std::mutex lock;
};

LogFile gLog;

void RunWithoutLog(const char *name, const std::string &why) {
    plat::TellPlayer("%s %s; running without a log", name, why.c_str());
}

std::string CannotWrite(int error) {
    return std::string("cannot be written (") + std::strerror(error) + ")";
}

// The working folder may hold anything under the log's name. A link could
// make the game overwrite a file of the player's elsewhere, and a FIFO would
// block the game at its first line; only a plain file is written.
std::FILE *OpenPlainFile(const char *name) {
    const int fd = open(name, O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        // A FIFO without a reader cannot be opened for writing at all.
        RunWithoutLog(name, errno == ELOOP   ? "is a link"
                            : errno == ENXIO ? "is not a plain file"
                                             : CannotWrite(errno));
        return nullptr;
    }
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        RunWithoutLog(name, "is not a plain file");
        close(fd);
        return nullptr;
    }
    std::FILE *file = ftruncate(fd, 0) == 0 ? fdopen(fd, "w") : nullptr;
    if (file == nullptr) {
        RunWithoutLog(name, CannotWrite(errno));
        close(fd);
    }
    return file;
}

} // namespace

namespace plat {

void OpenLog() {
    std::lock_guard<std::mutex> guard(gLog.lock);
    if (gLog.opened) {
        return;
    }
    gLog.opened = true;
    gLog.openedAt = std::chrono::steady_clock::now();
    gLog.file = OpenPlainFile(kLogName);
}

void LogLine(const char *format, ...) {
    // The sound thread may log too.
    std::lock_guard<std::mutex> guard(gLog.lock);
    if (gLog.file == nullptr) {
        return;
    }
    const auto elapsed = std::chrono::steady_clock::now() - gLog.openedAt;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    std::fprintf(gLog.file, "%7lld.%03lld: ", static_cast<long long>(ms / 1000),
                 static_cast<long long>(ms % 1000));
    std::va_list args;
    va_start(args, format);
    std::vfprintf(gLog.file, format, args);
    va_end(args);
    std::fputc('\n', gLog.file);
    std::fflush(gLog.file);
}

void TellPlayer(const char *format, ...) {
    flockfile(stderr);
    std::fputs("tavrelline: ", stderr);
    std::va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
    funlockfile(stderr);
}

} // namespace plat
