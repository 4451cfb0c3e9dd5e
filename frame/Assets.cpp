/*
 * Fills the handle tables declared in the header. LoadAssets runs in a fixed order: the pictures,
 * then the timer font, then the sounds. Single pictures load whole, while each character row comes
 * from one picture cut into two 64-pixel cells, its two animation frames. Every sound goes through
 * one loader with the same buffer count, and the two looping tracks also get a loop start.
 */
#include "frame/Assets.h"

#include "platform/Platform.h"

// Each handle reads 0 until LoadAssets stores whatever its load returned.
int gImgBackground = 0;
int gImgTitle = 0;
int gImgResult[2] = {};
int gImgHero[4][2] = {};
int gImgEnemy[3][2] = {};
int gImgItem[4] = {};
int gFontTimer = 0;
int gBgmMain = 0;
int gBgmTitle = 0;
int gBgmResult[2] = {};
int gSeDecision = 0;
int gSeGetItem = 0;
int gSeDamage = 0;
int gSeAlert = 0;
int gSeTimeUp = 0;

namespace {

constexpr int kCellSize = 64;
constexpr int kPlayBuffers = 3;
// Both looping tracks open with a one-second intro that is heard only once.
constexpr int kLoopStartMs = 1000;

// Cuts the picture into two 64-by-64 cells stored in row[0] and row[1].
void LoadStrip(const char *path, int (&row)[2]) {
    LoadImageCells(path, 2, 2, 1, kCellSize, kCellSize, row, 0);
}

int LoadSound(const char *path) { return LoadSoundFile(path, kPlayBuffers, -1); }

void LoadImages() {
    gImgBackground = LoadImageFile("image/background.png", 0);
    gImgTitle = LoadImageFile("image/title.png", 0);
    gImgResult[0] = LoadImageFile("image/result_win.png", 0);
    gImgResult[1] = LoadImageFile("image/result_lose.png", 0);

    // Rows 0 to 3 follow the Facing values Front, Back, Left and Right.
    LoadStrip("image/hero_front.png", gImgHero[0]);
    LoadStrip("image/hero_back.png", gImgHero[1]);
    LoadStrip("image/hero_left.png", gImgHero[2]);
    LoadStrip("image/hero_right.png", gImgHero[3]);
    LoadStrip("image/enemy1_front.png", gImgEnemy[0]);
    LoadStrip("image/enemy1_back.png", gImgEnemy[1]);
    LoadStrip("image/enemy1_side.png", gImgEnemy[2]);

    gImgItem[0] = LoadImageFile("image/sword.png", 0);
    gImgItem[1] = LoadImageFile("image/shield.png", 0);
    gImgItem[2] = LoadImageFile("image/portion.png", 0);
    gImgItem[3] = LoadImageFile("image/orb.png", 0);
}

void LoadSounds() {
    gBgmMain = LoadSound("sounds/bgm/main_loop.ogg");
    // Set right after each looping track loads; the two result tracks get no loop start.
    SetSoundLoopStart(kLoopStartMs, gBgmMain);
    gBgmTitle = LoadSound("sounds/bgm/title_loop.ogg");
    SetSoundLoopStart(kLoopStartMs, gBgmTitle);
    gBgmResult[0] = LoadSound("sounds/bgm/result_good.ogg");
    gBgmResult[1] = LoadSound("sounds/bgm/result_bad.ogg");
    gSeDecision = LoadSound("sounds/se/decision.ogg");
    gSeGetItem = LoadSound("sounds/se/getitem.ogg");
    gSeDamage = LoadSound("sounds/se/damage.ogg");
    gSeAlert = LoadSound("sounds/se/alert.ogg");
    gSeTimeUp = LoadSound("sounds/se/timeup.ogg");
}

} // namespace

void LoadAssets() {
    LoadImages();
    gFontTimer = CreateFontToHandle(nullptr, 28, 0, -1, -1, -1, 0, -1);
    LoadSounds();
}
