/*
 * Draws the shared cartoon style: for each shape an ink ring, a flat fill and a shade crescent and
 * a light crescent, plus soft ground shadows and the half-plane shapes used to clip parts.
 */
#include "Toon.h"

namespace toon {

void Ink(CCanvas &canvas, const CShape &shape, SColor fill, float line) {
    if (line > 0) {
        canvas.Fill(shape.Grown(line), kInk);
    }
    canvas.Fill(shape, fill);
}

void Shaded(CCanvas &canvas, const CShape &shape, SColor fill, float line, float depth) {
    Ink(canvas, shape, fill, line);
    // Subtracting a copy shifted up and left leaves a strip along the lower right edge; a copy
    // shifted down and right leaves a strip along the upper left.
    canvas.Fill(CShape::Minus(shape, shape.Moved({-depth, -depth})), Shade(fill, 0.78f));
    canvas.Fill(CShape::Minus(shape, shape.Moved({depth * 0.6f, depth * 0.6f})),
                Shade(fill, 1.25f));
}

void GroundShadow(CCanvas &canvas, SVec2 centre, float rx, float ry, float alpha) {
    canvas.FillSoft(CShape::Ellipse(centre, rx - 1, ry - 0.5f), {0, 0, 0, alpha}, 1.0f);
}

CShape Above(float y) {
    return CShape([y](SVec2 p) { return p.y - y; }, {-1e4f, -1e4f, 1e4f, y});
}

CShape LeftOf(float x) {
    return CShape([x](SVec2 p) { return p.x - x; }, {-1e4f, -1e4f, x, 1e4f});
}

} // namespace toon
