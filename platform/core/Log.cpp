#include "platform/core/Core.h"
#include "platform/core/LogFile.h"

#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>

#include <unistd.h>

namespace plat {
namespace {

constexpr const char *kLogName = "Log.txt";

struct LogFile {
    int fd = -1;         // held open to the end: it carries the folder's lock
    bool opened = false; // OpenLog has run, whether or not it found a usable file
    bool failed = false; // a write failed: the player was told, and nothing more is written
    std::chrono::steady_clock::time_point openedAt;
    std::mutex lock;
};

LogFile gLog;

// 0, or the error that stopped the write.
int WriteAll(int fd, const std::string &text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            return wrote < 0 ? errno : EIO;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return 0;
}

// One line, with the time since the log was opened, in a single write so
// that it reaches the disk at once and whole. After a failed write (a full
// disk) the log stops: a later line could only follow a torn one.
void WriteLine(const std::string &message) {
    if (gLog.fd < 0 || gLog.failed) {
        return;
    }
    const auto elapsed = std::chrono::steady_clock::now() - gLog.openedAt;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    char stamp[32];
    std::snprintf(stamp, sizeof(stamp), "%7lld.%03lld: ", static_cast<long long>(ms / 1000),
                  static_cast<long long>(ms % 1000));
    const int error = WriteAll(gLog.fd, stamp + message + "\n");
    if (error != 0) {
        gLog.failed = true;
        TellPlayer("%s cannot be written (%s); the log ends here", kLogName, std::strerror(error));
    }
}

void Unlocked(const std::string &why) {
    TellPlayer("%s %s, so this folder is not locked against a second copy", kLogName, why.c_str());
}

} // namespace

std::optional<std::string> FormatText(const char *format, std::va_list args) {
    if (format == nullptr) {
        return std::nullopt;
    }
    std::va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length < 0) {
        return std::nullopt;
    }
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

bool OpenLog() {
    std::lock_guard<std::mutex> guard(gLog.lock);
    if (gLog.opened) {
        return true;
    }
    const OpenedLog log = OpenLogFile(kLogName);
    if (log.outcome == LogOpening::HeldByAnotherCopy) {
        return false;
    }
    gLog.opened = true;
    gLog.openedAt = std::chrono::steady_clock::now();
    gLog.fd = log.fd;
    if (log.outcome == LogOpening::Unusable) {
        Unlocked(log.problem + "; running without a log");
    } else if (!log.problem.empty()) {
        Unlocked(log.problem);
        WriteLine(std::string(kLogName) + " " + log.problem +
                  ": a second copy in this folder would go unnoticed");
    }
    return true;
}

void LogLine(const char *format, ...) {
    std::va_list args;
    va_start(args, format);
    const std::string message = FormatText(format, args).value_or(std::string());
    va_end(args);
    // The sound thread may log too.
    std::lock_guard<std::mutex> guard(gLog.lock);
    WriteLine(message);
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
