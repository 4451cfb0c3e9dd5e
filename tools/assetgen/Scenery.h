#pragma once

#include "CCanvas.h"
#include "CRandom.h"
#include "SRect.h"

#include <string>
#include <vector>

// Pieces of the side-on landscapes behind the title and result pictures.
namespace scenery {

// A vertical gradient over the rows y0..y1 (flat beyond them).
void Sky(CCanvas &canvas, SColor top, SColor bottom, float y0, float y1);
// Rolling ground whose top edge waves around `baseY`, shaded down to the bottom.
void Hills(CCanvas &canvas, float baseY, float wave, float phase, SColor top, SColor bottom);
void Cloud(CCanvas &canvas, SVec2 at, float size, SColor colour);
// Little flowers and grass tufts on the ground between rows y0 and y1, larger
// lower down, kept out of the `keepClear` boxes.
void Meadow(CCanvas &canvas, float y0, float y1, int count, SColor tuft,
            const std::vector<SRect> &keepClear, CRandom &random, bool bright);
// Places a 64 x 64 figure so that its feet (cell point 32, 57) stand on `feet`.
void PlaceFigure(CCanvas &canvas, SVec2 feet, float scale, float radians = 0);
// One key-help line: the key in yellow, then ": " and the action in white.
void KeyLine(CCanvas &canvas, const std::string &key, const std::string &action, float x,
             float baseline, float capHeight);
// A dark see-through box with rounded corners and a thin light border.
void Panel(CCanvas &canvas, const SRect &box, float alpha);

} // namespace scenery
