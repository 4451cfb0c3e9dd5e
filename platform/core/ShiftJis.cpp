// Shift-JIS (code page 932) to UTF-8 for SDL and SDL_ttf.
//
// iconv's "CP932" is the Windows code page the game's texts were written in;
// its plain "SHIFT_JIS" would turn 0x5C into a yen sign and 0x8160 into a wave
// dash the game never meant.
#include "platform/core/Core.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace plat {

namespace {

// Without a converter the ASCII half of a text still reads; the rest is '?'.
std::string AsciiOnly(const char *text) {
    std::string out;
    for (const char *p = text; *p != '\0'; ++p) {
        out += (static_cast<unsigned char>(*p) < 0x80) ? *p : '?';
    }
    return out;
}

} // namespace

std::string ShiftJisToUtf8(const char *text) {
    if (text == nullptr || *text == '\0') {
        return {};
    }
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return AsciiOnly(text);
    }
    size_t inLeft = std::strlen(text);
    char *in = const_cast<char *>(text);
    std::string out;
    char buffer[256];
    while (inLeft > 0) {
        char *outPtr = buffer;
        size_t outLeft = sizeof(buffer);
        const size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<size_t>(outPtr - buffer));
        if (result != static_cast<size_t>(-1) || errno == E2BIG) {
            continue;
        }
        // A byte that starts no character, or a lead byte without a valid
        // trail byte: mark it and read on from the next byte, so that a
        // following ASCII character is not lost with it.
        out += '?';
        ++in;
        --inLeft;
    }
    iconv_close(cd);
    return out;
}

} // namespace plat
