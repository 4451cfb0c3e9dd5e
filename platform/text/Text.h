// What the text service offers the rest of the layer.
#pragma once

#include <string>

namespace plat {

// Text.cpp: fonts and text.
void TextStart();
void TextEnd(); // releases every font and cached text

// ShiftJis.cpp: converts Shift-JIS (code page 932) to UTF-8; undecodable
// bytes become '?'.
std::string ShiftJisToUtf8(const char *text);

} // namespace plat
