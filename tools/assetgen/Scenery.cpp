/*
 * Draws the landscape pieces that the title and result pictures share, straight onto a CCanvas in
 * picture space. Callers build a scene back to front: Sky sets every pixel, Hills and Cloud add
 * layers, and Meadow scatters small plants using the caller's CRandom. PlaceFigure leaves two
 * transforms pushed, and the caller pops them after drawing the figure.
 */
#include "Scenery.h"

#include "CStrokeFont.h"

#include <cmath>
#include <numbers>

namespace scenery {

namespace {

bool InAny(SVec2 p, const std::vector<SRect> &boxes) {
    for (const SRect &b : boxes) {
        if (p.x >= b.x0 && p.x <= b.x1 && p.y >= b.y0 && p.y <= b.y1) {
            return true;
        }
    }
    return false;
}

} // namespace

void Sky(CCanvas &canvas, SColor top, SColor bottom, float y0, float y1) {
    canvas.FillAll([=](SVec2 p) {
        // Rows above y0 get `top` and rows below y1 get `bottom`. With y0 = 0 and y1 = 300, row
        // 150 gets an even mix.
        const float t = std::clamp((p.y - y0) / (y1 - y0), 0.0f, 1.0f);
        return Mix(top, bottom, t);
    });
}

void Hills(CCanvas &canvas, float baseY, float wave, float phase, SColor top, SColor bottom) {
    const float w = static_cast<float>(canvas.Width());
    const float h = static_cast<float>(canvas.Height());
    std::vector<SVec2> edge;
    // Samples every 8 px from x = -10 to 646 on a 640-wide canvas, past both edges. The two
    // corners below the canvas then close the outline, so the fill covers all the ground. Sines of
    // 1.5 and 3.7 cycles per width make the crest uneven, and it can rise up to 1.4 × wave above
    // baseY.
    for (float x = -10; x <= w + 10; x += 8) {
        const float u = x / w * 2 * std::numbers::pi_v<float>;
        edge.push_back({x, baseY - wave * std::sin(u * 1.5f + phase) -
                               wave * 0.4f * std::sin(u * 3.7f + phase * 2)});
    }
    edge.push_back({w + 10, h + 10});
    edge.push_back({-10, h + 10});
    canvas.Fill(CShape::Polygon(edge), [=](SVec2 p) {
        // The gradient starts at baseY - wave. For baseY 330 and wave 10 on a 480-high canvas, it
        // runs from row 320 to row 480, and crests above row 320 stay at `top`.
        const float t = std::clamp((p.y - (baseY - wave)) / (h - baseY + wave), 0.0f, 1.0f);
        return Mix(top, bottom, t);
    });
}

void Cloud(CCanvas &canvas, SVec2 at, float size, SColor colour) {
    const CShape puff = CShape::UnionAll(
        {CShape::Circle(at + SVec2{-size, 0}, size * 0.6f),
         CShape::Circle(at + SVec2{-size * 0.3f, -size * 0.35f}, size * 0.75f),
         CShape::Circle(at + SVec2{size * 0.5f, -size * 0.2f}, size * 0.65f),
         CShape::Circle(at + SVec2{size * 1.05f, size * 0.1f}, size * 0.45f),
         CShape::Box(at + SVec2{0, size * 0.25f}, {size * 1.2f, size * 0.3f}, size * 0.3f)});
    canvas.FillSoft(puff, colour, size * 0.08f);
    // A darker, half-as-opaque band clipped to the puff shades the underside, covering rows 0.25
    // to 0.65 × size below `at`.
    canvas.FillSoft(
        CShape::Intersect(puff, CShape::Box(at + SVec2{0, size * 0.45f}, {size * 2, size * 0.2f})),
        WithAlpha(Shade(colour, 0.85f), colour.a * 0.5f), size * 0.05f);
}

void Meadow(CCanvas &canvas, float y0, float y1, int count, SColor tuft,
            const std::vector<SRect> &keepClear, CRandom &random, bool bright) {
    const SColor petals[] = {Rgb(255, 255, 250), Rgb(255, 224, 80), Rgb(255, 150, 190),
                             Rgb(160, 196, 255)};
    for (int i = 0; i < count; ++i) {
        // Both coordinates are drawn before the keepClear test, so a rejected spot still uses up
        // random numbers and still counts toward `count`; `count` is a number of tries, not of
        // plants.
        const SVec2 at{random.Range(0, static_cast<float>(canvas.Width())), random.Range(y0, y1)};
        const float depth = 0.5f + (at.y - y0) / (y1 - y0);
        if (InAny(at, keepClear)) {
            continue;
        }
        if (random.Unit() < 0.7f) {
            for (int k = -1; k <= 1; ++k) {
                // Three blades fan out from one root, each a random 4..8 × depth tall; depth runs
                // from 0.5 at y0 to 1.5 at y1.
                const SVec2 tip = at + SVec2{k * 2.5f * depth, -random.Range(4, 8) * depth};
                canvas.Fill(CShape::Capsule(at, tip, 0.9f * depth, 0.2f), tuft);
            }
            continue;
        }
        SColor petal = petals[random.Below(4)];
        if (!bright) {
            petal = Shade(petal, 0.55f);
        }
        const float r = 1.5f * depth;
        for (int k = 0; k < 5; ++k) {
            const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(k) / 5;
            // Five petals sit on an ellipse 1.2 r wide and 0.8 r tall, flattened for the side-on
            // view.
            canvas.Fill(
                CShape::Circle(at + SVec2{std::cos(a) * r * 1.2f, std::sin(a) * r * 0.8f}, r),
                petal);
        }
        canvas.Fill(CShape::Circle(at, r * 0.7f), bright ? Rgb(250, 170, 40) : Rgb(140, 100, 40));
    }
}

void PlaceFigure(CCanvas &canvas, SVec2 feet, float scale, float radians) {
    canvas.Push(CTransform::Place(feet, scale, radians));
    canvas.Push(CTransform::Move({-32, -57}));
}

void KeyLine(CCanvas &canvas, const std::string &key, const std::string &action, float x,
             float baseline, float capHeight) {
    STextStyle style;
    style.capHeight = capHeight;
    style.weight = 0.75f;
    style.outlineWidth = 1.6f;
    style.outline = Rgb(20, 16, 30);
    style.top = Rgb(255, 234, 120);
    style.bottom = Rgb(255, 200, 70);
    const float keyWidth = CStrokeFont::Draw(canvas, key + ":", x, baseline, style, false);
    style.top = Rgb(255, 255, 255);
    style.bottom = Rgb(226, 232, 240);
    // The action starts after the width Draw returned for the key, plus a gap of 0.6 × capHeight,
    // which is 7.2 px at capHeight 12.
    CStrokeFont::Draw(canvas, action, x + keyWidth + capHeight * 0.6f, baseline, style, false);
}

void Panel(CCanvas &canvas, const SRect &box, float alpha) {
    const SVec2 centre{(box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2};
    const SVec2 half{(box.x1 - box.x0) / 2, (box.y1 - box.y0) / 2};
    const CShape panel = CShape::Box(centre, half, 10);
    canvas.Fill(panel, {0.05f, 0.05f, 0.1f, alpha});
    // The border is a ring 1.5 px wide, lying between 2 and 3.5 px inside the panel's edge.
    canvas.Fill(CShape::Minus(panel.Grown(-2), panel.Grown(-3.5f)), {1, 1, 1, 0.35f});
}

} // namespace scenery
