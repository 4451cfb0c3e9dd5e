// Fonts and text. Texts arrive as Shift-JIS and are drawn through SDL_ttf in
// a Japanese Gothic face that fontconfig finds (or, lacking one, a face that
// draws at least the Latin texts); rendered texts are kept as
// textures (CTextCache) so that the HUD is not rasterised anew every frame.
#include "platform/text/Text.h"
#include "platform/Platform.h"
#include "platform/Testing.h"
#include "platform/core/Core.h"
#include "platform/core/HandleTable.h"
#include "platform/file/AssetFile.h"
#include "platform/text/FontFinder.h"
#include "platform/text/TextCache.h"
#include "platform/video/Video.h"

#include <SDL_ttf.h>

#include <cstdarg>
#include <optional>
#include <string>

namespace plat {
namespace {

constexpr int kMaxFonts = 16;
constexpr int kDefaultFontSize = 16;
// Characters taller than this would not fit the frame many times over, and
// a glyph cache for them costs real memory.
constexpr int kLargestFontSize = 1024;
constexpr std::size_t kCachedTexts = 128;
// The cache key of DrawTextFormat's font: no handle the game holds is 0.
constexpr int kDefaultFontKey = 0;

struct Font {
    TTF_Font *ttf = nullptr;
    bool smooth = false; // anti-aliased
};

struct TextState {
    bool started = false;
    std::optional<FontFile> face; // the default face, Japanese where there is one
    Font defaultFont;
};

TextState gText;
CHandleTable<Font, kMaxFonts> gFonts;
CTextCache gCache(kCachedTexts);

// The largest point size whose line is no taller than the pixels asked for:
// faces differ in how their line height relates to the point size.
void FitPixelHeight(TTF_Font *font, int pixels) {
    int points = pixels;
    TTF_SetFontSize(font, points);
    while (points > 1 && TTF_FontHeight(font) > pixels) {
        TTF_SetFontSize(font, --points);
    }
    while (points < kLargestFontSize) {
        TTF_SetFontSize(font, points + 1);
        if (TTF_FontHeight(font) > pixels) {
            TTF_SetFontSize(font, points);
            break;
        }
        ++points;
    }
}

Font OpenFont(const FontFile &face, int pixels, int thickness, int fontType, int italic) {
    TTF_Font *ttf = TTF_OpenFontIndex(face.path.c_str(), pixels, face.index);
    if (ttf == nullptr) {
        ReportNotLoaded("font", face.path.c_str(), TTF_GetError());
        return {};
    }
    FitPixelHeight(ttf, pixels);
    int style = TTF_STYLE_NORMAL;
    if (thickness >= 7) {
        style |= TTF_STYLE_BOLD;
    }
    if (italic != 0) {
        style |= TTF_STYLE_ITALIC;
    }
    TTF_SetFontStyle(ttf, style);
    return {ttf, fontType != -1 && fontType != 0};
}

void CloseFont(Font &font) {
    if (font.ttf != nullptr) {
        TTF_CloseFont(font.ttf);
    }
    font = {};
}

// The face for a CreateFontToHandle call: a named face when the machine has
// one that draws Japanese, the default face otherwise.
std::optional<FontFile> FaceNamed(const char *name) {
    if (name == nullptr || *name == '\0') {
        return gText.face;
    }
    const std::string family = ShiftJisToUtf8(name);
    if (auto face = FindJapaneseFace(nullptr, family)) {
        return face;
    }
    return gText.face;
}

const Font *FontOfHandle(int handle) { return gText.started ? gFonts.Find(handle) : nullptr; }

const CTextCache::Entry *Rasterise(const Font &font, const CTextCache::Key &key) {
    const std::string utf8 = ShiftJisToUtf8(key.text.c_str());
    const SDL_Color colour{static_cast<Uint8>(key.colour >> 16),
                           static_cast<Uint8>(key.colour >> 8), static_cast<Uint8>(key.colour),
                           255};
    SDL_Surface *surface = font.smooth ? TTF_RenderUTF8_Blended(font.ttf, utf8.c_str(), colour)
                                       : TTF_RenderUTF8_Solid(font.ttf, utf8.c_str(), colour);
    if (surface == nullptr) {
        return nullptr;
    }
    SDL_Texture *texture = SDL_CreateTextureFromSurface(Renderer(), surface);
    const int width = surface->w;
    const int height = surface->h;
    SDL_FreeSurface(surface);
    if (texture == nullptr) {
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return &gCache.Insert(key, {texture, width, height});
}

int DrawText(int x, int y, unsigned int colour, const Font *font, int fontKey, const char *format,
             std::va_list args) {
    if (!IsRunning() || Renderer() == nullptr || font == nullptr) {
        return -1;
    }
    const std::optional<std::string> text = FormatText(format, args);
    if (!text) {
        return -1;
    }
    if (text->empty()) {
        return 0;
    }
    const CTextCache::Key key{fontKey, colour & 0xFFFFFFu, *text};
    const CTextCache::Entry *entry = gCache.Find(key);
    if (entry == nullptr) {
        entry = Rasterise(*font, key);
    }
    if (entry == nullptr) {
        return -1;
    }
    SDL_SetTextureAlphaMod(entry->texture, BlendAlpha());
    const SDL_Rect place{x, y, entry->width, entry->height};
    return SDL_RenderCopy(Renderer(), entry->texture, nullptr, &place) == 0 ? 0 : -1;
}

} // namespace

void TextStart() {
    if (gText.started) {
        return;
    }
    if (TTF_Init() != 0) {
        LogLine("text unavailable: SDL_ttf did not start (%s)", TTF_GetError());
        return;
    }
    gText.started = true;
    gText.face = FindJapaneseFace(nullptr, "");
    if (gText.face) {
        LogLine("font: %s (face %d)", gText.face->path.c_str(), gText.face->index);
    } else if ((gText.face = FindLatinFace(nullptr))) {
        LogLine("font: no Japanese face found; using %s (face %d) for the texts it can draw",
                gText.face->path.c_str(), gText.face->index);
        TellPlayer("no Japanese font found (fonts-ipafont-gothic has one); Japanese texts will "
                   "not show");
    } else {
        LogLine("font: no face found; texts will not be drawn");
        TellPlayer("no font found; the game shows no text");
        return;
    }
    gText.defaultFont = OpenFont(*gText.face, kDefaultFontSize, 0, -1, 0);
}

void TextEnd() {
    if (!gText.started) {
        return;
    }
    gCache.Clear();
    gFonts.Clear(CloseFont);
    CloseFont(gText.defaultFont);
    gText = TextState{};
    TTF_Quit();
}

std::uint64_t RasterisedTexts() { return gCache.Insertions(); }

} // namespace plat

using namespace plat;

int CreateFontToHandle(const char *face, int size, int thickness, int fontType, int, int,
                       int italic, int) {
    if (!gText.started || !MayLoad()) {
        return -1;
    }
    // Without any face, the start has said so already.
    const std::optional<FontFile> file = FaceNamed(face);
    if (!file) {
        return -1;
    }
    if (size <= 0) {
        size = kDefaultFontSize;
    }
    if (size > kLargestFontSize) {
        ReportNotLoaded("font", file->path.c_str(),
                        "a size of " + std::to_string(size) + " is over " +
                            std::to_string(kLargestFontSize));
        return -1;
    }
    if (gFonts.FreeSlots() == 0) {
        ReportNotLoaded("font", file->path.c_str(),
                        "all " + std::to_string(kMaxFonts) + " font handles are in use");
        return -1;
    }
    const Font font = OpenFont(*file, size, thickness, fontType, italic);
    return font.ttf != nullptr ? gFonts.Add(font) : -1;
}

int DrawTextFormat(int x, int y, unsigned int colour, const char *format, ...) {
    const Font *font = gText.defaultFont.ttf != nullptr ? &gText.defaultFont : nullptr;
    std::va_list args;
    va_start(args, format);
    const int result = DrawText(x, y, colour, font, kDefaultFontKey, format, args);
    va_end(args);
    return result;
}

int DrawTextFormatWithFont(int x, int y, unsigned int colour, int font, const char *format, ...) {
    std::va_list args;
    va_start(args, format);
    const int result = DrawText(x, y, colour, FontOfHandle(font), font, format, args);
    va_end(args);
    return result;
}
