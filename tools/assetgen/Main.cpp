// Draws and composes every picture and sound that the game's asset list
// (assetlist/asset-files.txt) names, and writes them under the given repository
// root:
//   assetgen ROOT
// The same build gives the same files: every random choice has a fixed seed.
#include "Figures.h"
#include "OggFile.h"
#include "Pictures.h"
#include "PngFile.h"
#include "Sounds.h"

#include "assetlist/AssetList.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace {

using Figure = void (*)(CCanvas &, int view, int frame);
using Item = void (*)(CCanvas &);

CCanvas Strip(Figure draw, int view) {
    CCanvas strip(128, 64);
    for (int frame = 0; frame < 2; ++frame) {
        strip.Push(CTransform::Move({64.0f * frame, 0}));
        draw(strip, view, frame);
        strip.Pop();
    }
    return strip;
}

// An item's cell holds it at this share of its drawing's size, centred: the
// hero fills his cell, and a sword he picks up must not stand taller than he.
constexpr float kItemScale = 0.68f;

CCanvas Single(Item draw) {
    CCanvas item(64, 64);
    item.Push(CTransform::Place({32, 32}, kItemScale));
    item.Push(CTransform::Move({-32, -32}));
    draw(item);
    item.Pop();
    item.Pop();
    return item;
}

// What makes each file of the list, by its name without folder or extension.
using PictureMaker = std::function<CCanvas()>;
using SoundMaker = std::function<CAudioBuffer()>;

const std::map<std::string, PictureMaker> kPictures = {
    {"background", MakeBackground},
    {"title", MakeTitle},
    {"result_win", [] { return MakeResult(true); }},
    {"result_lose", [] { return MakeResult(false); }},
    {"hero_front", [] { return Strip(DrawHero, 0); }},
    {"hero_back", [] { return Strip(DrawHero, 1); }},
    {"hero_left", [] { return Strip(DrawHero, 2); }},
    {"hero_right", [] { return Strip(DrawHero, 3); }},
    {"enemy1_front", [] { return Strip(DrawSlime, 0); }},
    {"enemy1_back", [] { return Strip(DrawSlime, 1); }},
    {"enemy1_side", [] { return Strip(DrawSlime, 2); }},
    {"sword", [] { return Single(DrawSword); }},
    {"shield", [] { return Single(DrawShield); }},
    {"portion", [] { return Single(DrawPotion); }},
    {"orb", [] { return Single(DrawOrb); }},
};

const std::map<std::string, SoundMaker> kSounds = {
    {"title_loop", MakeTitleMusic}, {"main_loop", MakeMainMusic}, {"result_good", MakeFanfare},
    {"result_bad", MakeLament},     {"decision", MakeDecision},   {"getitem", MakeGetItem},
    {"damage", MakeDamage},         {"alert", MakeAlert},         {"timeup", MakeTimeUp},
};

constexpr float kMusicQuality = 0.4f;
constexpr float kEffectQuality = 0.35f;
// The title tune is soft, with little in the treble to cover the coding
// noise: at the music's quality the noise at its end and at 1000 ms differ
// enough to tick each time it loops.
constexpr float kSoftLoopQuality = 1.0f;

float QualityOf(const assetlist::File &file, const std::string &name) {
    if (name == "title_loop") {
        return kSoftLoopQuality;
    }
    return file.kind == "effect" ? kEffectQuality : kMusicQuality;
}

class CWriter {
public:
    explicit CWriter(std::filesystem::path root) : mRoot(std::move(root)) {}

    // Makes and writes one file of the list.
    void Write(const assetlist::File &file) {
        const std::string name = std::filesystem::path(file.path).stem().string();
        std::error_code error;
        std::filesystem::create_directories((mRoot / file.path).parent_path(), error);
        const bool picture = file.kind == "picture" || file.kind == "strip" || file.kind == "item";
        const auto pictureMaker = kPictures.find(name);
        const auto soundMaker = kSounds.find(name);
        if (picture && pictureMaker != kPictures.end()) {
            // Sprites are see-through around the figure; full-window
            // pictures are opaque.
            Report(file.path, WritePng((mRoot / file.path).string(), pictureMaker->second(),
                                       file.kind != "picture"));
        } else if (!picture && soundMaker != kSounds.end()) {
            Report(file.path, WriteOgg((mRoot / file.path).string(), soundMaker->second(),
                                       QualityOf(file, name)));
        } else {
            Fail("nothing makes the " + file.kind + " " + file.path);
            return;
        }
        mMade.insert(name);
    }

    // Every maker must have had its file: one the list lost would go stale
    // unseen.
    void CheckEveryMakerWasUsed() {
        const auto check = [this](const std::string &name) {
            if (mMade.count(name) == 0) {
                Fail("the asset list has no file for " + name);
            }
        };
        for (const auto &entry : kPictures) {
            check(entry.first);
        }
        for (const auto &entry : kSounds) {
            check(entry.first);
        }
    }

    bool Ok() const { return mOk; }

private:
    void Report(const std::string &name, bool written) {
        if (!written) {
            Fail("cannot write " + name);
            return;
        }
        std::printf("%8ju  %s\n",
                    static_cast<std::uintmax_t>(std::filesystem::file_size(mRoot / name)),
                    name.c_str());
    }

    void Fail(const std::string &why) {
        std::fprintf(stderr, "assetgen: %s\n", why.c_str());
        mOk = false;
    }

    std::filesystem::path mRoot;
    std::set<std::string> mMade;
    bool mOk = true;
};

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: assetgen ROOT\n");
        return 2;
    }
    const std::filesystem::path root(argv[1]);
    const std::vector<assetlist::File> files =
        assetlist::Read((root / "assetlist/asset-files.txt").string());
    if (files.empty()) {
        return 1;
    }
    CWriter out(root);
    for (const assetlist::File &file : files) {
        out.Write(file);
    }
    out.CheckEveryMakerWasUsed();
    return out.Ok() ? 0 : 1;
}
