// What a crowded play frame costs through our layer, next to the same frame
// drawn with bare SDL calls: 9 background tiles, the hero, 40 enemies, 30
// items and the HUD with its boxes, icons and texts. Both draw into the
// layer's back buffer with its renderer, from the game's own pictures, and
// wait for the frame to be rendered by reading one pixel back; neither
// presents. Run from the repository root, with SDL_VIDEODRIVER=offscreen.
#include "assetlist/AssetList.h"
#include "frame/Assets.h"
#include "frame/Scores.h"
#include "platform/Platform.h"
#include "platform/Testing.h"
#include "platform/text/FontFinder.h"
#include "platform/video/Video.h"
#include "scenes/CGameScene.h"
#include "tests/platform/GameWindow.h"
#include "tests/support/CrowdedField.h"
#include "tests/support/GameSceneProbe.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kItems = CGameScene::kItemSlots;

class CNoChanges : public ISceneChanger {
public:
    void ChangeScene(SceneId) override {}
};

// Waits until everything drawn so far has reached the back buffer.
void Finish() {
    Uint32 pixel = 0;
    const SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(plat::Renderer(), &one, SDL_PIXELFORMAT_ARGB8888, &pixel, sizeof pixel);
    benchmark::DoNotOptimize(pixel);
}

// The platform started as the game starts it, with the game's assets, and a
// play scene in the middle of a busy play.
class CPlayFrame {
public:
    CPlayFrame() {
        mStarted = StartGameWindow();
        if (!mStarted) {
            return;
        }
        LoadAssets();
        mScene.emplace(&mChanger);
        FillCrowdedField(*mScene);
        // Scores that give bars of different lengths, HARD on, 18 s left.
        CGameSceneProbe(*mScene).Frame() = 700;
        gAttack = 12;
        gDefense = 7;
        gRecovery = 25;
        gHardMode = true;
    }
    ~CPlayFrame() {
        mScene.reset();
        EndPlatform();
    }
    CPlayFrame(const CPlayFrame &) = delete;
    CPlayFrame &operator=(const CPlayFrame &) = delete;

    // Why the frame cannot be measured, or an empty string.
    std::string Problem() const {
        if (!mStarted) {
            return "the platform does not start (is SDL_VIDEODRIVER=offscreen set?)";
        }
        if (gImgBackground <= 0 || gImgEnemy[2][1] <= 0 || gImgItem[3] <= 0 || gFontTimer <= 0) {
            return "the game's assets or font did not load: run from the repository root";
        }
        return "";
    }

    // Our frame: the clear of the frame loop, then the play scene's drawing.
    void Draw() {
        ClearFrame(nullptr);
        mScene->Draw();
    }

    CGameScene &Scene() { return *mScene; }

private:
    bool mStarted = false;
    CNoChanges mChanger;
    std::optional<CGameScene> mScene;
};

// Textures of the same sizes made with SDL alone, and the same frame drawn
// with plain SDL calls: one copy per picture, one fill per box, and texts
// rendered once beforehand.
class CBareFrame {
public:
    // The list holds the files in the game's load order: the background is
    // its first picture, the strips come as the hero's four facings and then
    // the enemy's front, back and side, and the items in the order of their
    // kinds.
    explicit CBareFrame(CGameScene &scene) : mRenderer(plat::Renderer()), mProbe(scene) {
        bool firstPicture = true;
        for (const assetlist::File &file : assetlist::Read(TAV_ASSET_LIST)) {
            const char *path = file.path.c_str();
            if (file.kind == "picture") {
                mBackground = firstPicture ? Texture(path) : mBackground;
                firstPicture = false;
            } else if (file.kind == "strip") {
                mCells.push_back(Texture(path, SDL_Rect{0, 0, 64, 64}));
                mCells.push_back(Texture(path, SDL_Rect{64, 0, 64, 64}));
            } else if (file.kind == "item") {
                mItems.push_back(Texture(path));
            }
        }
        RenderTexts();
    }
    ~CBareFrame() {
        for (SDL_Texture *texture : mAll) {
            SDL_DestroyTexture(texture);
        }
    }
    CBareFrame(const CBareFrame &) = delete;
    CBareFrame &operator=(const CBareFrame &) = delete;

    void Draw() {
        SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(mRenderer, 0, 0, 0, 255);
        SDL_RenderClear(mRenderer);
        const int mapX = mProbe.MapX();
        const int mapY = mProbe.MapY();
        for (int column = 0; column < 3; ++column) {
            for (int row = 0; row < 3; ++row) {
                const SDL_Rect tile{mapX - 640 + 640 * column, mapY - 480 + 480 * row, 640, 480};
                SDL_RenderCopy(mRenderer, mBackground, nullptr, &tile);
            }
        }
        Centred(mCells[0], 320, 240, 1.0, false);
        for (const auto &enemy : mProbe.Enemies()) {
            const int row = std::min(static_cast<int>(enemy->facing), 2); // left, right: side
            Centred(
                mCells[static_cast<std::size_t>(kEnemyCells + 2 * row + (enemy->age % 20) / 10)],
                mapX + enemy->x, mapY + enemy->y, 1.0, enemy->facing == Facing::Left);
        }
        for (int slot = 0; slot < kItems; ++slot) {
            const Item &item = mProbe.ItemAt(slot);
            Centred(mItems[static_cast<std::size_t>(item.kind)], mapX + static_cast<int>(item.x),
                    mapY + static_cast<int>(item.y), 1.0, false);
        }
        Box(0, 0, 640, 64, 150, 150, 150);
        Box(32, 4, 188, 28, 255, 0, 0);
        Box(352, 4, 443, 28, 0, 0, 255);
        Box(32, 36, 292, 60, 0, 255, 0);
        Text(0, 193, 8);
        Text(1, 448, 8);
        Text(2, 297, 40);
        Centred(mItems[0], 16, 16, 0.5, false);
        Centred(mItems[1], 336, 16, 0.5, false);
        Centred(mItems[2], 16, 48, 0.5, false);
        Text(3, 430, 40);
        Text(4, 500, 32);
    }

private:
    SDL_Texture *Keep(SDL_Texture *texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        mAll.push_back(texture);
        return texture;
    }

    SDL_Texture *Texture(const char *path, std::optional<SDL_Rect> part = std::nullopt) {
        SDL_Surface *whole = IMG_Load(path);
        if (whole == nullptr) {
            return nullptr;
        }
        SDL_Surface *piece = whole;
        if (part) {
            piece = SDL_CreateRGBSurfaceWithFormat(0, part->w, part->h, 32, whole->format->format);
            SDL_SetSurfaceBlendMode(whole, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(whole, &*part, piece, nullptr);
        }
        SDL_Texture *texture = SDL_CreateTextureFromSurface(mRenderer, piece);
        if (piece != whole) {
            SDL_FreeSurface(piece);
        }
        SDL_FreeSurface(whole);
        return Keep(texture);
    }

    void RenderTexts() {
        const std::optional<plat::FontFile> face = plat::FindJapaneseFace(nullptr, "");
        if (!face) {
            return;
        }
        TTF_Font *small = TTF_OpenFontIndex(face->path.c_str(), 16, face->index);
        TTF_Font *timer = TTF_OpenFontIndex(face->path.c_str(), 28, face->index);
        const SDL_Color white{255, 255, 255, 255};
        const SDL_Color red{255, 0, 0, 255};
        const auto render = [this](TTF_Font *font, const char8_t *text, SDL_Color colour) {
            SDL_Surface *surface =
                TTF_RenderUTF8_Solid(font, reinterpret_cast<const char *>(text), colour);
            mTexts.push_back(Keep(SDL_CreateTextureFromSurface(mRenderer, surface)));
            SDL_FreeSurface(surface);
        };
        render(small, u8"12", white);
        render(small, u8"7", white);
        render(small, u8"25", white);
        render(small, u8"HARD", red);
        render(timer, u8"残り18秒", white);
        TTF_CloseFont(small);
        TTF_CloseFont(timer);
    }

    void Centred(SDL_Texture *texture, int x, int y, double scale, bool mirror) {
        int width = 0;
        int height = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
        const SDL_FRect place{static_cast<float>(x - width * scale / 2.0),
                              static_cast<float>(y - height * scale / 2.0),
                              static_cast<float>(width * scale),
                              static_cast<float>(height * scale)};
        SDL_RenderCopyExF(mRenderer, texture, nullptr, &place, 0.0, nullptr,
                          mirror ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    }

    void Box(int x1, int y1, int x2, int y2, Uint8 red, Uint8 green, Uint8 blue) {
        SDL_SetRenderDrawColor(mRenderer, red, green, blue, 255);
        const SDL_Rect box{x1, y1, x2 - x1, y2 - y1};
        SDL_RenderFillRect(mRenderer, &box);
    }

    void Text(std::size_t index, int x, int y) {
        if (index >= mTexts.size()) {
            return;
        }
        int width = 0;
        int height = 0;
        SDL_QueryTexture(mTexts[index], nullptr, nullptr, &width, &height);
        const SDL_Rect place{x, y, width, height};
        SDL_RenderCopy(mRenderer, mTexts[index], nullptr, &place);
    }

    SDL_Renderer *mRenderer;
    CGameSceneProbe mProbe;
    SDL_Texture *mBackground = nullptr;
    // Two cells a strip: the hero's four facings, then the enemy's rows.
    static constexpr int kEnemyCells = 8;
    std::vector<SDL_Texture *> mCells;
    std::vector<SDL_Texture *> mItems;
    std::vector<SDL_Texture *> mTexts;
    std::vector<SDL_Texture *> mAll;
};

void BM_PlayFrameThroughTheLayer(benchmark::State &state) {
    CPlayFrame frame;
    if (const std::string problem = frame.Problem(); !problem.empty()) {
        state.SkipWithError(problem.c_str());
        return;
    }
    frame.Draw(); // the HUD's texts are rasterised here, once
    Finish();
    const std::uint64_t rasterisedBefore = plat::RasterisedTexts();
    for (auto _ : state) {
        frame.Draw();
        Finish();
    }
    state.counters["texts_rasterised_per_frame"] =
        benchmark::Counter(static_cast<double>(plat::RasterisedTexts() - rasterisedBefore),
                           benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PlayFrameThroughTheLayer)->Unit(benchmark::kMicrosecond);

void BM_PlayFrameBareSdl(benchmark::State &state) {
    CPlayFrame frame;
    if (const std::string problem = frame.Problem(); !problem.empty()) {
        state.SkipWithError(problem.c_str());
        return;
    }
    CBareFrame bare(frame.Scene());
    for (auto _ : state) {
        bare.Draw();
        Finish();
    }
}
BENCHMARK(BM_PlayFrameBareSdl)->Unit(benchmark::kMicrosecond);

std::vector<Uint32> ReadFrame() {
    std::vector<Uint32> pixels(640 * 480);
    SDL_RenderReadPixels(plat::Renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                         640 * sizeof(Uint32));
    return pixels;
}

// How many pixels the two frames disagree on: the comparison is only fair
// while both draw the same picture (the texts' sizes may differ a little).
double PixelsDiffering(CPlayFrame &frame, CBareFrame &bare) {
    frame.Draw();
    const std::vector<Uint32> ours = ReadFrame();
    bare.Draw();
    const std::vector<Uint32> plain = ReadFrame();
    double differing = 0;
    for (std::size_t i = 0; i < ours.size(); ++i) {
        differing += ours[i] != plain[i] ? 1 : 0;
    }
    return differing;
}

// Both frames in turn, so that both meet the same machine load; the ratio of
// their total times is the layer's cost over bare SDL (the goal: at most
// 1.25).
void BM_PlayFrameRatio(benchmark::State &state) {
    CPlayFrame frame;
    if (const std::string problem = frame.Problem(); !problem.empty()) {
        state.SkipWithError(problem.c_str());
        return;
    }
    CBareFrame bare(frame.Scene());
    state.counters["pixels_differing"] = PixelsDiffering(frame, bare);
    // SDL's counter, not <chrono>: the game's code page would not hold the
    // micro sign that <chrono> spells its units with.
    Uint64 ours = 0;
    Uint64 plain = 0;
    Uint64 oursIssue = 0; // the draw calls alone, before the renderer catches up
    Uint64 plainIssue = 0;
    for (auto _ : state) {
        const Uint64 start = SDL_GetPerformanceCounter();
        frame.Draw();
        const Uint64 issued = SDL_GetPerformanceCounter();
        Finish();
        const Uint64 middle = SDL_GetPerformanceCounter();
        bare.Draw();
        const Uint64 bareIssued = SDL_GetPerformanceCounter();
        Finish();
        const Uint64 end = SDL_GetPerformanceCounter();
        ours += middle - start;
        oursIssue += issued - start;
        plain += end - middle;
        plainIssue += bareIssued - middle;
    }
    const double perFrame = 1e6 / static_cast<double>(SDL_GetPerformanceFrequency()) /
                            static_cast<double>(state.iterations());
    state.counters["layer_us"] = static_cast<double>(ours) * perFrame;
    state.counters["bare_us"] = static_cast<double>(plain) * perFrame;
    state.counters["ratio"] = plain > 0 ? static_cast<double>(ours) / plain : 0.0;
    state.counters["layer_calls_us"] = static_cast<double>(oursIssue) * perFrame;
    state.counters["bare_calls_us"] = static_cast<double>(plainIssue) * perFrame;
}
BENCHMARK(BM_PlayFrameRatio)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

} // namespace
