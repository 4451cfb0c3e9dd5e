/*
 * Finds font faces through fontconfig and proves each one by opening it with SDL_ttf and asking
 * for sample glyphs. FindJapaneseFace gathers candidates in order of preference: a named family,
 * then IPAGothic, then fontconfig's Japanese-sorted list. It drops repeats and returns the first
 * candidate that draws every Japanese sample, trying at most kMaxFacesChecked distinct faces.
 * FindLatinFace walks fontconfig's sorted monospace list the same way, checking Latin samples
 * instead. Every pattern and font set that fontconfig hands back is destroyed before the function
 * returns.
 */
#include "platform/text/FontFinder.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace plat {

namespace {

// Beyond this many faces fontconfig's ordering has long left Japanese
// Gothic behind; checking each would only slow the start.
constexpr std::size_t kMaxFacesChecked = 24;

// Kanji and kana of the timer and the advice, and the full-width '!'.
constexpr Uint32 kJapaneseGlyphs[] = {0x6B8B, 0x308A, 0x79D2, 0x30CF, 0xFF01};
// Digits and letters of the game's Latin texts.
constexpr Uint32 kLatinGlyphs[] = {'0', '9', 'A', 'H', 'R', 'D'};

// A face without a file path is unusable. A missing face index leaves index at 0, the first face
// of the file.
std::optional<FontFile> FileOf(FcPattern *pattern) {
    FcChar8 *file = nullptr;
    if (FcPatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch || file == nullptr) {
        return std::nullopt;
    }
    int index = 0;
    FcPatternGetInteger(pattern, FC_INDEX, 0, &index);
    return FontFile{reinterpret_cast<const char *>(file), index};
}

// A pattern asking for Japanese, in the family when one is given.
FcPattern *JapanesePattern(FcConfig *config, const char *family) {
    FcPattern *pattern = FcPatternCreate();
    if (family != nullptr) {
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family));
    }
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8 *>("ja"));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    return pattern;
}

// fontconfig answers with its nearest face even when the family is absent, so the face added here
// may be any face; the later glyph check decides whether it is used.
void AddBestMatch(FcConfig *config, const char *family, std::vector<FontFile> &out) {
    FcPattern *pattern = JapanesePattern(config, family);
    FcResult result = FcResultNoMatch;
    FcPattern *match = FcFontMatch(config, pattern, &result);
    if (match != nullptr) {
        if (auto face = FileOf(match)) {
            out.push_back(*face);
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
}

// A territory mismatch still counts as Japanese; only a different language is refused.
bool SupportsJapanese(FcPattern *font) {
    FcLangSet *langs = nullptr;
    return FcPatternGetLangSet(font, FC_LANG, 0, &langs) == FcResultMatch &&
           FcLangSetHasLang(langs, reinterpret_cast<const FcChar8 *>("ja")) != FcLangDifferentLang;
}

// FcFontSort with trimming lists faces in preference order. Only those whose language set covers
// Japanese are kept, and they keep that order.
void AddJapaneseFaces(FcConfig *config, std::vector<FontFile> &out) {
    FcPattern *pattern = JapanesePattern(config, nullptr);
    FcResult result = FcResultNoMatch;
    FcFontSet *sorted = FcFontSort(config, pattern, FcTrue, nullptr, &result);
    if (sorted != nullptr) {
        for (int i = 0; i < sorted->nfont; ++i) {
            if (SupportsJapanese(sorted->fonts[i])) {
                if (auto face = FileOf(sorted->fonts[i])) {
                    out.push_back(*face);
                }
            }
        }
        FcFontSetDestroy(sorted);
    }
    FcPatternDestroy(pattern);
}

bool SameFace(const FontFile &a, const FontFile &b) {
    return a.path == b.path && a.index == b.index;
}

// Opens the face at 16 points. A failure to start SDL_ttf or to open the face counts as lacking
// the glyphs, and one missing glyph fails the whole check.
template <std::size_t N> bool HasGlyphs(const FontFile &face, const Uint32 (&glyphs)[N]) {
    if (TTF_Init() != 0) {
        return false;
    }
    bool hasAll = false;
    if (TTF_Font *font = TTF_OpenFontIndex(face.path.c_str(), 16, face.index)) {
        hasAll = true;
        for (Uint32 glyph : glyphs) {
            hasAll = hasAll && TTF_GlyphIsProvided32(font, glyph) != 0;
        }
        TTF_CloseFont(font);
    }
    TTF_Quit();
    return hasAll;
}

} // namespace

bool HasJapaneseGlyphs(const FontFile &face) { return HasGlyphs(face, kJapaneseGlyphs); }

std::optional<FontFile> FindJapaneseFace(FcConfig *config, const std::string &family) {
    std::vector<FontFile> candidates;
    if (!family.empty()) {
        AddBestMatch(config, family.c_str(), candidates);
    }
    AddBestMatch(config, "IPAGothic", candidates);
    AddJapaneseFaces(config, candidates);

    // Rejected faces are recorded here so that a face reached twice, say as the best match and
    // again in the sorted list, is not opened again; repeats do not count towards the limit.
    std::vector<FontFile> checked;
    for (const FontFile &face : candidates) {
        if (checked.size() >= kMaxFacesChecked) {
            break;
        }
        bool seen = false;
        for (const FontFile &earlier : checked) {
            seen = seen || SameFace(earlier, face);
        }
        if (seen) {
            continue;
        }
        if (HasJapaneseGlyphs(face)) {
            return face;
        }
        checked.push_back(face);
    }
    return std::nullopt;
}

std::optional<FontFile> FindLatinFace(FcConfig *config) {
    FcPattern *pattern = FcPatternCreate();
    // Fixed pitch, as the game's own face is.
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>("monospace"));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcFontSet *sorted = FcFontSort(config, pattern, FcTrue, nullptr, &result);
    std::optional<FontFile> found;
    // At most kMaxFacesChecked entries are looked at, and entries without a file still count
    // towards that limit. The loop ends at the first face that has all the Latin samples.
    const int count =
        sorted != nullptr ? std::min(sorted->nfont, static_cast<int>(kMaxFacesChecked)) : 0;
    for (int i = 0; i < count && !found; ++i) {
        const std::optional<FontFile> face = FileOf(sorted->fonts[i]);
        if (face && HasGlyphs(*face, kLatinGlyphs)) {
            found = face;
        }
    }
    if (sorted != nullptr) {
        FcFontSetDestroy(sorted);
    }
    FcPatternDestroy(pattern);
    return found;
}

} // namespace plat
