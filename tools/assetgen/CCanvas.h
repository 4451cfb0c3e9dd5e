#pragma once

#include "CShape.h"
#include "CTransform.h"
#include "SColor.h"

#include <cstdint>
#include <functional>
#include <vector>

// A picture being drawn: premultiplied RGBA floats, a stack of placements,
// and anti-aliased filling of shapes. A wrapping canvas folds everything drawn
// past one edge back in at the opposite edge, so a tile joins itself.
class CCanvas {
public:
    using Paint = std::function<SColor(SVec2)>;

    CCanvas(int width, int height, bool wrap = false);

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }

    void Push(const CTransform &t);
    void Pop();

    void Fill(const CShape &shape, SColor colour);
    // `paint` is asked for the colour at each covered point, in drawing units.
    void Fill(const CShape &shape, const Paint &paint);
    // Edge softened over `feather` drawing units outside the shape: glows and
    // shadows.
    void FillSoft(const CShape &shape, SColor colour, float feather);
    // Covers the whole picture; `paint` gets pixel-centre coordinates.
    void FillAll(const Paint &paint);
    // Lays `other` over this picture with its top-left corner at (x, y).
    void Draw(const CCanvas &other, int x, int y);

    // Straight-alpha colour of a pixel.
    SColor At(int x, int y) const;
    // 8-bit RGBA (or RGB) rows for a PNG file.
    std::vector<std::uint8_t> ToBytes(bool withAlpha) const;

private:
    void Cover(const CShape &shape, float feather, const Paint &paint);
    void Blend(int x, int y, SColor c, float coverage);

    int mWidth;
    int mHeight;
    bool mWrap;
    std::vector<float> mPixels;
    std::vector<CTransform> mStack;
};
