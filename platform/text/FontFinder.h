// Finding a face that can draw the game's Japanese texts.
//
// The game asks for its default face, a fixed-pitch Japanese Gothic; on
// Debian that is IPAGothic (fonts-ipafont-gothic). fontconfig always answers
// with some face, so each answer is checked for kana and kanji glyphs before
// it is taken.
#pragma once

#include <fontconfig/fontconfig.h>

#include <optional>
#include <string>

namespace plat {

// A face inside a font file (collections hold several).
struct FontFile {
    std::string path;
    int index = 0;
};

// The first usable face of: the named family (UTF-8; may be empty), then
// IPAGothic, then any face fontconfig lists for Japanese. config null means
// fontconfig's current configuration.
std::optional<FontFile> FindJapaneseFace(FcConfig *config, const std::string &family);

// Whether the face draws kana and kanji, not just boxes.
bool HasJapaneseGlyphs(const FontFile &face);

// For a machine without any Japanese face: the first face fontconfig offers
// for monospace that draws digits and Latin letters, so that the timer, the
// scores and "HARD" still show.
std::optional<FontFile> FindLatinFace(FcConfig *config);

} // namespace plat
