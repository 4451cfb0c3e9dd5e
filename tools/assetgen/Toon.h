#pragma once

#include "CCanvas.h"
#include "CShape.h"

// The cartoon look shared by every figure: dark ink lines around each part,
// a flat colour, a shade on the side away from the light (upper left) and a
// soft ground shadow.
namespace toon {

inline const SColor kInk{0.13f, 0.09f, 0.12f, 1.0f};

// Outline of `line` units, then the flat colour.
void Ink(CCanvas &canvas, const CShape &shape, SColor fill, float line);
// As Ink, with a darker crescent at the lower right and a lighter one at the
// upper left, `depth` units wide.
void Shaded(CCanvas &canvas, const CShape &shape, SColor fill, float line, float depth);
// A soft dark ellipse for a figure to stand on.
void GroundShadow(CCanvas &canvas, SVec2 centre, float rx, float ry, float alpha);
// Everything above the line y (smaller y), as a shape.
CShape Above(float y);
// Everything left of the line x, as a shape.
CShape LeftOf(float x);

} // namespace toon
