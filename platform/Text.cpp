// Placeholder until the text service lands.
#include "platform/Internal.h"
#include "platform/Platform.h"

namespace plat {
void TextStart() {}
void TextEnd() {}
} // namespace plat

int CreateFontToHandle(const char*, int, int, int, int, int, int, int) { return -1; }
int DrawTextFormat(int, int, unsigned int, const char*, ...) { return -1; }
int DrawTextFormatWithFont(int, int, unsigned int, int, const char*, ...) { return -1; }
