#pragma once

// The game's pictures, font and sounds: loaded once at start-up, read by the
// scenes, released only when the platform ends. A handle that failed to load
// holds -1, and the platform draws or plays nothing for it.

extern int gImgBackground;
extern int gImgTitle;
extern int gImgResult[2];   // [0] success, [1] failure
extern int gImgHero[4][2];  // [Facing][animation frame]
extern int gImgEnemy[3][2]; // [front, back, side][animation frame]
extern int gImgItem[4];     // [ItemKind]

extern int gFontTimer;

extern int gBgmMain;
extern int gBgmTitle;
extern int gBgmResult[2]; // [0] success, [1] failure
extern int gSeDecision;
extern int gSeGetItem;
extern int gSeDamage;
extern int gSeAlert;
extern int gSeTimeUp;

// Loads every picture, the timer font and every sound into the tables above,
// in a fixed order. Failures are stored as they come.
void LoadAssets();
