#pragma once

#include "CCanvas.h"

// The game's figures and items, each drawn into a 64 x 64 cell in its own
// units (push a placement to draw it elsewhere or larger). Facings follow the
// game: 0 front, 1 back, 2 left, 3 right; `frame` is the walking frame, 0 or 1.
void DrawHero(CCanvas &canvas, int facing, int frame);
// Views: 0 front, 1 back, 2 side facing right.
void DrawSlime(CCanvas &canvas, int view, int frame);
void DrawSword(CCanvas &canvas);
void DrawShield(CCanvas &canvas);
void DrawPotion(CCanvas &canvas);
void DrawOrb(CCanvas &canvas);
