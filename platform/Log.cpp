#include "platform/Internal.h"

#include <cstdarg>
#include <cstdio>

namespace plat {

void LogLine(const char* format, ...) {
    static std::FILE* file = std::fopen("Log.txt", "w");
    if (file == nullptr) {
        return;
    }
    const Uint64 ms = SDL_WasInit(0) != 0 ? SDL_GetTicks64() : 0;
    std::fprintf(file, "%7llu.%03llu: ", static_cast<unsigned long long>(ms / 1000),
                 static_cast<unsigned long long>(ms % 1000));
    std::va_list args;
    va_start(args, format);
    std::vfprintf(file, format, args);
    va_end(args);
    std::fputc('\n', file);
    std::fflush(file);
}

} // namespace plat
