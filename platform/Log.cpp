#include "platform/Internal.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace {

// Opened on the first line of the run, so a run that logs nothing leaves the
// previous run's log in place.
struct LogFile {
    std::FILE *file = std::fopen("Log.txt", "w");
    std::chrono::steady_clock::time_point opened = std::chrono::steady_clock::now();
    std::mutex lock;
};

LogFile &TheLog() {
    static LogFile log;
    return log;
}

} // namespace

namespace plat {

void LogLine(const char *format, ...) {
    LogFile &log = TheLog();
    if (log.file == nullptr) {
        return;
    }
    const auto elapsed = std::chrono::steady_clock::now() - log.opened;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    // The sound thread may log too.
    std::lock_guard<std::mutex> guard(log.lock);
    std::fprintf(log.file, "%7lld.%03lld: ", static_cast<long long>(ms / 1000),
                 static_cast<long long>(ms % 1000));
    std::va_list args;
    va_start(args, format);
    std::vfprintf(log.file, format, args);
    va_end(args);
    std::fputc('\n', log.file);
    std::fflush(log.file);
}

} // namespace plat
