/*
 * These tests check how the game picks its font faces through fontconfig. FontFolder builds a
 * private fontconfig setup that knows only the chosen files, so each case controls exactly which
 * faces exist. The tests check that FindJapaneseFace prefers IPAGothic over other Japanese faces,
 * that HasJapaneseGlyphs goes by the glyphs a file holds, and that FindLatinFace supplies a
 * fallback. They also start the game with only a Latin face installed, and finally look at the
 * real machine's fonts. Tests that need a Latin-only face skip themselves when the machine has
 * none.
 */
#include "platform/text/FontFinder.h"
#include "platform/Platform.h"
#include "platform/video/Video.h"
#include "tests/platform/GameWindow.h"
#include "tests/platform/LogFile.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// fonts-ipafont-gothic, which the game depends on, brings both faces.
const char *const kIpaGothic = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
const char *const kIpaPGothic = "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf";

// An empty file means no such face was found.
struct LatinFace {
    std::string file;
    std::string family;
};

// A face on this machine with Latin letters and no kana; empty if none.
LatinFace LatinOnlyFace() {
    // An empty pattern matches every installed font; only file, family and charset are fetched for
    // each one.
    FcPattern *all = FcPatternCreate();
    FcObjectSet *fields = FcObjectSetBuild(FC_FILE, FC_FAMILY, FC_CHARSET, nullptr);
    FcFontSet *fonts = FcFontList(nullptr, all, fields);
    LatinFace found;
    // The loop stops at the first face that qualifies, because found.file is no longer empty.
    for (int i = 0; fonts != nullptr && i < fonts->nfont && found.file.empty(); ++i) {
        FcChar8 *file = nullptr;
        FcChar8 *family = nullptr;
        FcCharSet *chars = nullptr;
        // A face qualifies only if all three properties can be read, it has 'A', and it lacks the
        // kana code point tested here.
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) == FcResultMatch &&
            FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch &&
            FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &chars) == FcResultMatch &&
            FcCharSetHasChar(chars, 'A') && !FcCharSetHasChar(chars, 0x3042)) {
            const std::string path = reinterpret_cast<const char *>(file);
            // Files that are neither .ttf nor .otf are passed over even when their glyphs qualify.
            if (path.ends_with(".ttf") || path.ends_with(".otf")) {
                found = {path, reinterpret_cast<const char *>(family)};
            }
        }
    }
    // FcFontList can return null, which the loop condition above also guards against.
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
        // The test name plus a shared counter keeps several folders made in one test apart, e.g.
        // fonts-PrefersIpaGothicThenAnyJapaneseFace-3.
        mDir =
            fs::path(testing::TempDir()) /
            ("fonts-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) +
             "-" + std::to_string(sCount++));
        // Clears anything left by an earlier run that used the same name.
        fs::remove_all(mDir);
        fs::create_directories(mDir / "cache");
        for (const std::string &file : files) {
            // The links keep each font's file name, which is what Find and the expectations
            // compare.
            fs::create_symlink(file, mDir / fs::path(file).filename());
        }
        // A config made by FcConfigCreate starts empty, so after loading this XML it scans only
        // the linked files and caches into the folder.
        const std::string xml = "<?xml version=\"1.0\"?><fontconfig><dir>" + mDir.string() +
                                "</dir><cachedir>" + (mDir / "cache").string() +
                                "</cachedir></fontconfig>";
        mConfig = FcConfigCreate();
        FcConfigParseAndLoadFromMemory(mConfig, reinterpret_cast<const FcChar8 *>(xml.c_str()),
                                       FcTrue);
        FcConfigBuildFonts(mConfig);
    }
    // The config is destroyed before its folder is removed.
    ~FontFolder() {
        FcConfigDestroy(mConfig);
        fs::remove_all(mDir);
    }
    FontFolder(const FontFolder &) = delete;
    FontFolder &operator=(const FontFolder &) = delete;

    FcConfig *Config() const { return mConfig; }

    // The file name of the face found, "" for none.
    std::string Find(const std::string &family = "") const {
        // Only the file name of the chosen face is compared, so cases can name a face without its
        // folder.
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
    // The Latin-only case expects nothing, because the finder rejects a face that fontconfig would
    // offer as its best match.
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
    // The second field is the face's index within the file.
    EXPECT_TRUE(plat::HasJapaneseGlyphs({kIpaGothic, 0}));
    if (!latin.empty()) {
        EXPECT_FALSE(plat::HasJapaneseGlyphs({latin, 0}));
    }
    // A text file with a font extension and a missing path both count as having no Japanese
    // glyphs.
    EXPECT_FALSE(plat::HasJapaneseGlyphs({notAFont.string(), 0}));
    EXPECT_FALSE(plat::HasJapaneseGlyphs({"/nonexistent/font.ttf", 0}));
    fs::remove(notAFont);
}

TEST(FontFinder, WithoutJapaneseFacesALatinFaceStandsIn) {
    const std::string latin = LatinOnlyFace().file;
    if (latin.empty()) {
        GTEST_SKIP() << "no Latin-only font on this machine";
    }
    const FontFolder onlyLatin({latin});
    const auto face = plat::FindLatinFace(onlyLatin.Config());
    ASSERT_TRUE(face.has_value());
    EXPECT_EQ(fs::path(face->path).filename(), fs::path(latin).filename());
    const FontFolder none({});
    EXPECT_FALSE(plat::FindLatinFace(none.Config()).has_value());
}

// On such a machine the timer's digits and "HARD" still show, and the log
// and the terminal say what stood in.
TEST(FontFinder, TheGameDrawsItsLatinTextsWithoutAJapaneseFace) {
    const std::string latin = LatinOnlyFace().file;
    if (latin.empty()) {
        GTEST_SKIP() << "no Latin-only font on this machine";
    }
    const FontFolder onlyLatin({latin});
    // Keeps a reference to the machine's current config so it can be restored, then makes the
    // Latin-only config current for the game's start-up.
    FcConfig *machine = FcConfigReference(nullptr);
    FcConfigSetCurrent(onlyLatin.Config());

    testing::internal::CaptureStderr();
    ASSERT_TRUE(StartGameWindow());
    const std::string said = testing::internal::GetCapturedStderr();
    const int font = CreateFontToHandle(nullptr, 28, 0, -1, -1, -1, 0, -1);
    EXPECT_GE(font, 1);
    // White digits land in rows 0 to 39 and the red "HARD" in rows 40 to 59; the two checks below
    // count those colours in those bands.
    EXPECT_EQ(DrawTextFormatWithFont(0, 0, PackColor(255, 255, 255), font, "%d", 29), 0);
    EXPECT_EQ(DrawTextFormat(0, 40, PackColor(255, 0, 0), "HARD"), 0);
    std::vector<Uint32> pixels(200 * 60);
    const SDL_Rect area{0, 0, 200, 60};
    // The rows are read as ARGB8888, so each row of 200 pixels is 200 * 4 bytes.
    ASSERT_EQ(SDL_RenderReadPixels(plat::Renderer(), &area, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                   200 * 4),
              0);
    // Counts pixels of exactly this colour in rows top up to but not including bottom.
    const auto inked = [&](int top, int bottom, Uint32 colour) {
        return std::count(pixels.begin() + top * 200, pixels.begin() + bottom * 200, colour);
    };
    EXPECT_GT(inked(0, 40, 0xFFFFFFFFu), 20) << "no timer digits";
    EXPECT_GT(inked(40, 60, 0xFFFF0000u), 20) << "no HARD";
    // The platform is shut down before the machine's config is made current again; destroying it
    // afterwards drops the reference taken above.
    EndPlatform();
    FcConfigSetCurrent(machine);
    FcConfigDestroy(machine);

    EXPECT_NE(LastLogLine("no Japanese face found; using "), "");
    EXPECT_NE(said.find("tavrelline: no Japanese font found"), std::string::npos) << said;
}

// What the game gets on a Debian machine with the project's packages.
TEST(FontFinder, FindsIpaGothicOnThisMachine) {
    // A null config means the machine's current fontconfig setup.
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
