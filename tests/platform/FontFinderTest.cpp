#include "platform/FontFinder.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// fonts-ipafont-gothic, which the game depends on, brings both faces.
const char *const kIpaGothic = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
const char *const kIpaPGothic = "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf";

struct LatinFace {
    std::string file;
    std::string family;
};

// A face on this machine with Latin letters and no kana; empty if none.
LatinFace LatinOnlyFace() {
    FcPattern *all = FcPatternCreate();
    FcObjectSet *fields = FcObjectSetBuild(FC_FILE, FC_FAMILY, FC_CHARSET, nullptr);
    FcFontSet *fonts = FcFontList(nullptr, all, fields);
    LatinFace found;
    for (int i = 0; fonts != nullptr && i < fonts->nfont && found.file.empty(); ++i) {
        FcChar8 *file = nullptr;
        FcChar8 *family = nullptr;
        FcCharSet *chars = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) == FcResultMatch &&
            FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch &&
            FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &chars) == FcResultMatch &&
            FcCharSetHasChar(chars, 'A') && !FcCharSetHasChar(chars, 0x3042)) {
            const std::string path = reinterpret_cast<const char *>(file);
            if (path.ends_with(".ttf") || path.ends_with(".otf")) {
                found = {path, reinterpret_cast<const char *>(family)};
            }
        }
    }
    if (fonts != nullptr) {
        FcFontSetDestroy(fonts);
    }
    FcObjectSetDestroy(fields);
    FcPatternDestroy(all);
    return found;
}

// A fontconfig setup that knows only the given font files, each linked into
// a folder of its own under the test's temporary folder.
class FontFolder {
public:
    explicit FontFolder(const std::vector<std::string> &files) {
        mDir =
            fs::path(testing::TempDir()) /
            ("fonts-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) +
             "-" + std::to_string(sCount++));
        fs::remove_all(mDir);
        fs::create_directories(mDir / "cache");
        for (const std::string &file : files) {
            fs::create_symlink(file, mDir / fs::path(file).filename());
        }
        const std::string xml = "<?xml version=\"1.0\"?><fontconfig><dir>" + mDir.string() +
                                "</dir><cachedir>" + (mDir / "cache").string() +
                                "</cachedir></fontconfig>";
        mConfig = FcConfigCreate();
        FcConfigParseAndLoadFromMemory(mConfig, reinterpret_cast<const FcChar8 *>(xml.c_str()),
                                       FcTrue);
        FcConfigBuildFonts(mConfig);
    }
    ~FontFolder() {
        FcConfigDestroy(mConfig);
        fs::remove_all(mDir);
    }
    FontFolder(const FontFolder &) = delete;
    FontFolder &operator=(const FontFolder &) = delete;

    FcConfig *Config() const { return mConfig; }

    // The file name of the face found, "" for none.
    std::string Find(const std::string &family = "") const {
        const auto face = plat::FindJapaneseFace(mConfig, family);
        return face ? fs::path(face->path).filename().string() : "";
    }

private:
    static inline int sCount = 0;
    fs::path mDir;
    FcConfig *mConfig = nullptr;
};

TEST(FontFinder, PrefersIpaGothicThenAnyJapaneseFace) {
    const LatinFace latinFace = LatinOnlyFace();
    const std::string &latin = latinFace.file;
    if (latin.empty()) {
        GTEST_SKIP() << "no Latin-only font on this machine";
    }
    struct Case {
        const char *what;
        std::vector<std::string> files;
        std::string family;
        std::string expected;
    };
    const Case cases[] = {
        {"IPAGothic among others", {latin, kIpaPGothic, kIpaGothic}, "", "ipag.ttf"},
        {"no IPAGothic: another Japanese face", {latin, kIpaPGothic}, "", "ipagp.ttf"},
        {"only Latin faces: none, though fontconfig offers one", {latin}, "", ""},
        {"no faces at all", {}, "", ""},
        {"a named Japanese face", {kIpaGothic, kIpaPGothic}, "IPAPGothic", "ipagp.ttf"},
        {"a named face without kana falls back", {latin, kIpaGothic}, latinFace.family, "ipag.ttf"},
    };
    for (const Case &c : cases) {
        const FontFolder folder(c.files);
        EXPECT_EQ(folder.Find(c.family), c.expected) << c.what;
    }
}

TEST(FontFinder, ChecksGlyphsNotNames) {
    const std::string latin = LatinOnlyFace().file;
    const fs::path notAFont = fs::path(testing::TempDir()) / "not-a-font.ttf";
    std::ofstream(notAFont) << "this is no font";
    EXPECT_TRUE(plat::HasJapaneseGlyphs({kIpaGothic, 0}));
    if (!latin.empty()) {
        EXPECT_FALSE(plat::HasJapaneseGlyphs({latin, 0}));
    }
    EXPECT_FALSE(plat::HasJapaneseGlyphs({notAFont.string(), 0}));
    EXPECT_FALSE(plat::HasJapaneseGlyphs({"/nonexistent/font.ttf", 0}));
    fs::remove(notAFont);
}

// What the game gets on a Debian machine with the project's packages.
TEST(FontFinder, FindsIpaGothicOnThisMachine) {
    const auto face = plat::FindJapaneseFace(nullptr, "");
    ASSERT_TRUE(face.has_value());
    ASSERT_EQ(TTF_Init(), 0);
    TTF_Font *font = TTF_OpenFontIndex(face->path.c_str(), 16, face->index);
    ASSERT_NE(font, nullptr);
    EXPECT_STREQ(TTF_FontFaceFamilyName(font), "IPAGothic");
    TTF_CloseFont(font);
    TTF_Quit();
}

} // namespace
