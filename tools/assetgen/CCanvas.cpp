/*
 * Draws signed-distance shapes into a premultiplied RGBA float buffer. Fill, FillSoft and FillAll
 * reach pixels through Cover or directly through Blend, which lays a straight colour over the
 * stored one. At turns stored values back into straight colour for Draw and ToBytes. Cover maps
 * each pixel centre through the top of the transform stack, measures the shape's distance in
 * pixels and turns that into coverage. On a wrapping canvas, Cover and Blend both fold coordinates
 * by the canvas size.
 */
#include "CCanvas.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Every pixel starts at zero, fully clear, and the stack starts holding only the identity.
CCanvas::CCanvas(int width, int height, bool wrap)
    : mWidth(width), mHeight(height), mWrap(wrap),
      mPixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0.0f),
      mStack{CTransform::Identity()} {}

// Each push stores the current top combined with t by Then, so Pop restores the previous placement
// in one step.
void CCanvas::Push(const CTransform &t) { mStack.push_back(mStack.back().Then(t)); }

void CCanvas::Pop() {
    // The bottom identity is never removed, so extra Pops are ignored.
    if (mStack.size() > 1) {
        mStack.pop_back();
    }
}

void CCanvas::Fill(const CShape &shape, SColor colour) {
    Cover(shape, 0.0f, [colour](SVec2) { return colour; });
}

void CCanvas::Fill(const CShape &shape, const Paint &paint) { Cover(shape, 0.0f, paint); }

void CCanvas::FillSoft(const CShape &shape, SColor colour, float feather) {
    Cover(shape, feather, [colour](SVec2) { return colour; });
}

void CCanvas::FillAll(const Paint &paint) {
    for (int y = 0; y < mHeight; ++y) {
        for (int x = 0; x < mWidth; ++x) {
            Blend(x, y, paint({x + 0.5f, y + 0.5f}), 1.0f);
        }
    }
}

void CCanvas::Cover(const CShape &shape, float feather, const Paint &paint) {
    const CTransform &t = mStack.back();
    const float scale = t.ScaleFactor();
    // Growing the bounds by the feather plus one pixel's width in local units keeps the soft band
    // and any partly covered edge pixels inside the box.
    const SRect local = shape.Bounds().Grown(feather + 1.0f / scale);
    if (local.x0 > local.x1 || local.y0 > local.y1) {
        return;
    }
    // The placed box: transform the four corners.
    const SVec2 corners[4] = {t.Apply({local.x0, local.y0}), t.Apply({local.x1, local.y0}),
                              t.Apply({local.x0, local.y1}), t.Apply({local.x1, local.y1})};
    SRect box{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const SVec2 &c : corners) {
        box = box.Joined({c.x, c.y, c.x, c.y});
    }
    int x0 = static_cast<int>(std::floor(box.x0));
    int y0 = static_cast<int>(std::floor(box.y0));
    int x1 = static_cast<int>(std::ceil(box.x1));
    int y1 = static_cast<int>(std::ceil(box.y1));
    // On a wrapping canvas each pixel is visited once, however wide the
    // shape: every copy of the pixel one period apart inside the box is asked,
    // and the nearest wins. Blending a pixel twice would mark the seam.
    const int stepX = mWidth;
    const int stepY = mHeight;
    if (mWrap) {
        // Example: on a 640-wide canvas, a box from x -20 to 700 scans x -20 to 619. Pixel -20
        // also tests its copy at 620, and Blend stores the winner at column 620.
        x1 = std::min(x1, x0 + mWidth);
        y1 = std::min(y1, y0 + mHeight);
    } else {
        x0 = std::max(x0, 0);
        y0 = std::max(y0, 0);
        x1 = std::min(x1, mWidth);
        y1 = std::min(y1, mHeight);
    }
    const int farX = static_cast<int>(std::ceil(box.x1));
    const int farY = static_cast<int>(std::ceil(box.y1));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            float d = std::numeric_limits<float>::max();
            SVec2 nearest{};
            for (int cy = y; cy < (mWrap ? farY : y + 1); cy += stepY) {
                for (int cx = x; cx < (mWrap ? farX : x + 1); cx += stepX) {
                    const SVec2 p = t.Invert({cx + 0.5f, cy + 0.5f});
                    // Scaling turns local distance into pixels, so hard edges stay about one pixel
                    // soft at any zoom.
                    const float dp = shape.Distance(p) * scale;
                    if (dp < d) {
                        d = dp;
                        nearest = p;
                    }
                }
            }
            float coverage = 0;
            if (feather > 0) {
                const float f = feather * scale;
                // This is a smoothstep over -f to +f. A distance of -f gives full coverage, 0
                // gives half and +f gives none, so the feather spreads both inside and outside the
                // edge.
                const float u = std::clamp((f - d) / (2 * f), 0.0f, 1.0f);
                coverage = u * u * (3 - 2 * u);
            } else {
                // For a hard edge, d = -0.5 covers the pixel fully, 0 covers it half and +0.5 not
                // at all.
                coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
            }
            if (coverage > 0) {
                // The paint receives the local point of the nearest copy, so colours follow
                // drawing units rather than pixels.
                Blend(x, y, paint(nearest), coverage);
            }
        }
    }
}

void CCanvas::Blend(int x, int y, SColor c, float coverage) {
    if (mWrap) {
        x = ((x % mWidth) + mWidth) % mWidth;
        y = ((y % mHeight) + mHeight) % mHeight;
    } else if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) {
        return;
    }
    float *px = &mPixels[(static_cast<size_t>(y) * mWidth + x) * 4];
    // Coverage scales the colour's own alpha. Stored channels are premultiplied, so each line is a
    // standard over of the straight colour onto the existing pixel.
    const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
    px[0] = c.r * a + px[0] * (1 - a);
    px[1] = c.g * a + px[1] * (1 - a);
    px[2] = c.b * a + px[2] * (1 - a);
    px[3] = a + px[3] * (1 - a);
}

void CCanvas::Draw(const CCanvas &other, int x, int y) {
    for (int sy = 0; sy < other.mHeight; ++sy) {
        for (int sx = 0; sx < other.mWidth; ++sx) {
            const SColor c = other.At(sx, sy);
            // Draw passes At's straight colour back through Blend, which premultiplies it again,
            // so the source keeps its look.
            Blend(x + sx, y + sy, c, 1.0f);
        }
    }
}

SColor CCanvas::At(int x, int y) const {
    const float *px = &mPixels[(static_cast<size_t>(y) * mWidth + x) * 4];
    // An empty pixel returns clear black instead of dividing by a zero alpha.
    if (px[3] <= 0) {
        return {0, 0, 0, 0};
    }
    return {px[0] / px[3], px[1] / px[3], px[2] / px[3], px[3]};
}

std::vector<std::uint8_t> CCanvas::ToBytes(bool withAlpha) const {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(mWidth) * mHeight * (withAlpha ? 4 : 3));
    auto toByte = [](float v) {
        // Clamping first keeps out-of-range floats from wrapping. For example, 0.5 gives 127.5,
        // which rounds to 128.
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    for (int y = 0; y < mHeight; ++y) {
        for (int x = 0; x < mWidth; ++x) {
            const SColor c = At(x, y);
            const std::uint8_t alpha = toByte(c.a);
            // A fully clear pixel keeps no stray colour, which also packs better.
            const bool clear = withAlpha && alpha == 0;
            // Without alpha, the bytes are the straight colour with alpha discarded, not a blend
            // over any background.
            bytes.push_back(clear ? 0 : toByte(c.r));
            bytes.push_back(clear ? 0 : toByte(c.g));
            bytes.push_back(clear ? 0 : toByte(c.b));
            if (withAlpha) {
                bytes.push_back(alpha);
            }
        }
    }
    return bytes;
}
