// Draws and composes every picture and sound the game loads, and writes them
// under the given repository root:
//   assetgen ROOT
// The same build gives the same files: every random choice has a fixed seed.
#include "Figures.h"
#include "OggFile.h"
#include "Pictures.h"
#include "PngFile.h"
#include "Sounds.h"

#include <cstdio>
#include <filesystem>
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

CCanvas Single(Item draw) {
    CCanvas item(64, 64);
    draw(item);
    return item;
}

class CWriter {
public:
    explicit CWriter(std::filesystem::path root) : mRoot(std::move(root)) {}

    void Picture(const std::string &name, const CCanvas &canvas, bool withAlpha) {
        Report(name, WritePng((mRoot / name).string(), canvas, withAlpha));
    }
    void Sound(const std::string &name, const CAudioBuffer &sound, float quality) {
        Report(name, WriteOgg((mRoot / name).string(), sound, quality));
    }
    bool Ok() const { return mOk; }

private:
    void Report(const std::string &name, bool written) {
        if (!written) {
            std::fprintf(stderr, "assetgen: cannot write %s\n", name.c_str());
            mOk = false;
            return;
        }
        std::printf("%8ju  %s\n",
                    static_cast<std::uintmax_t>(std::filesystem::file_size(mRoot / name)),
                    name.c_str());
    }

    std::filesystem::path mRoot;
    bool mOk = true;
};

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: assetgen ROOT\n");
        return 2;
    }
    const std::filesystem::path root(argv[1]);
    std::error_code error;
    for (const char *dir : {"image", "sounds/bgm", "sounds/se"}) {
        std::filesystem::create_directories(root / dir, error);
    }
    CWriter out(root);
    out.Picture("image/background.png", MakeBackground(), false);
    out.Picture("image/title.png", MakeTitle(), false);
    out.Picture("image/result_win.png", MakeResult(true), false);
    out.Picture("image/result_lose.png", MakeResult(false), false);
    out.Picture("image/hero_front.png", Strip(DrawHero, 0), true);
    out.Picture("image/hero_back.png", Strip(DrawHero, 1), true);
    out.Picture("image/hero_left.png", Strip(DrawHero, 2), true);
    out.Picture("image/hero_right.png", Strip(DrawHero, 3), true);
    out.Picture("image/enemy1_front.png", Strip(DrawSlime, 0), true);
    out.Picture("image/enemy1_back.png", Strip(DrawSlime, 1), true);
    out.Picture("image/enemy1_side.png", Strip(DrawSlime, 2), true);
    out.Picture("image/sword.png", Single(DrawSword), true);
    out.Picture("image/shield.png", Single(DrawShield), true);
    out.Picture("image/portion.png", Single(DrawPotion), true);
    out.Picture("image/orb.png", Single(DrawOrb), true);

    constexpr float kMusic = 0.4f;
    constexpr float kEffect = 0.35f;
    out.Sound("sounds/bgm/title_loop.ogg", MakeTitleMusic(), kMusic);
    out.Sound("sounds/bgm/main_loop.ogg", MakeMainMusic(), kMusic);
    out.Sound("sounds/bgm/result_good.ogg", MakeFanfare(), kMusic);
    out.Sound("sounds/bgm/result_bad.ogg", MakeLament(), kMusic);
    out.Sound("sounds/se/decision.ogg", MakeDecision(), kEffect);
    out.Sound("sounds/se/getitem.ogg", MakeGetItem(), kEffect);
    out.Sound("sounds/se/damage.ogg", MakeDamage(), kEffect);
    out.Sound("sounds/se/alert.ogg", MakeAlert(), kEffect);
    out.Sound("sounds/se/timeup.ogg", MakeTimeUp(), kEffect);
    return out.Ok() ? 0 : 1;
}
