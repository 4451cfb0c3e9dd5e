// What the text service offers the rest of the layer.
#pragma once

namespace plat {

// Text.cpp: fonts and text.
void TextStart();
void TextEnd(); // releases every font and cached text

} // namespace plat
