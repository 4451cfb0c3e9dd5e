/*
 * Paints a 640 by 480 wrapping background tile: a grass ground, two crossing dirt paths and a
 * pond, then grass blades, flowers, stones and bushes scattered around them. MakeBackground runs
 * the painters in a fixed order on one canvas with one CRandom passed to all of them. Each later
 * layer covers the earlier ones, and every random draw depends on all the draws before it. The
 * paths plus the pond form a clear zone, and each scattering function checks its candidate points
 * against it with Distance before drawing.
 */
#include "CRandom.h"
#include "CTileNoise.h"
#include "Pictures.h"
#include "Toon.h"

#include <cmath>
#include <numbers>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
// A full turn in radians. With it, sin(kTau * x / kWidth) repeats exactly once across the tile.
constexpr float kTau = 2 * std::numbers::pi_v<float>;

// Both paths are periodic curves, one across and one down, so they leave one
// edge of the tile exactly where they enter the opposite one.
CShape Paths() {
    std::vector<SVec2> across;
    // The curve is sampled from 40 units before the left edge to 40 past the right edge, so the
    // stroke still covers both edges. Because u = x / 640, the curve has the same y at x and at x
    // + 640, which lets the two ends join on the wrapped canvas.
    for (int x = -40; x <= kWidth + 40; x += 6) {
        const float u = static_cast<float>(x) / kWidth;
        across.push_back({static_cast<float>(x),
                          318 + 26 * std::sin(kTau * u) + 10 * std::sin(2 * kTau * u + 1.3f)});
    }
    std::vector<SVec2> down;
    for (int y = -40; y <= kHeight + 40; y += 6) {
        const float v = static_cast<float>(y) / kHeight;
        // The periods are 480 and 160 in y, so the down path also meets itself across the top and
        // bottom edges.
        down.push_back({196 + 22 * std::sin(kTau * v + 0.7f) + 9 * std::sin(3 * kTau * v),
                        static_cast<float>(y)});
    }
    // The smooth union rounds the crossing where the two strokes meet, instead of leaving a hard
    // corner.
    return CShape::SmoothUnion(CShape::Polyline(across, 17), CShape::Polyline(down, 14), 12);
}

void Ground(CCanvas &c, CRandom &random) {
    const CTileNoise broad(kWidth, kHeight, 160, 3, random);
    const CTileNoise fine(kWidth, kHeight, 20, 2, random);
    c.FillAll([&](SVec2 p) {
        // A broad noise value of 0 gives n = 0.5, halfway between the two greens. The clamp holds
        // stronger values at the darker or lighter end.
        const float n = 0.5f + 0.5f * broad.At(p.x, p.y) * 1.6f;
        const SColor base = Mix(Rgb(82, 142, 60), Rgb(120, 176, 78), std::clamp(n, 0.0f, 1.0f));
        return Shade(base, 1.0f + 0.07f * fine.At(p.x, p.y));
    });
}

// Pebbles go only on the paths themselves, so this function takes `paths` and not the clear zone.
void DirtPaths(CCanvas &c, const CShape &paths, CRandom &random) {
    const CTileNoise grain(kWidth, kHeight, 40, 3, random);
    // A soft, darker green band 2.5 units beyond the path edge draws before the dirt, so the grass
    // looks trodden along the margin.
    c.FillSoft(paths.Grown(2.5f), Rgb(70, 110, 44, 0.7f), 2.0f);
    c.Fill(paths, [&](SVec2 p) {
        const float n = grain.At(p.x, p.y);
        return Shade(Rgb(196, 164, 112), 1.0f + 0.09f * n);
    });
    // Distance is negative inside a shape, so Grown(-7) is the path's core. The lighter tint there
    // leaves darker dirt along the sides.
    c.FillSoft(paths.Grown(-7), Rgb(222, 196, 146, 0.45f), 3.0f);
    for (int i = 0; i < 1200; ++i) {
        const SVec2 at{random.Range(0, kWidth), random.Range(0, kHeight)};
        // A point is kept only if it lies more than 3 units inside the path. A rejected try still
        // uses up two random draws.
        if (paths.Distance(at) > -3) {
            continue;
        }
        const float r = random.Range(0.9f, 2.0f);
        const SColor tone = Shade(Rgb(150, 128, 100), random.Range(0.85f, 1.15f));
        c.Fill(CShape::Ellipse(at, r * 1.3f, r, random.Range(0, 3)), tone);
        c.Fill(CShape::Circle(at + SVec2{-0.4f, -0.4f}, r * 0.45f), Shade(tone, 1.3f));
    }
}

void GrassBlades(CCanvas &c, const CShape &paths, CRandom &random) {
    for (int i = 0; i < 2200; ++i) {
        const SVec2 base{random.Range(0, kWidth), random.Range(0, kHeight)};
        // Blades skip points within 3 units of a path or of the pond margin. Pond-side reeds are
        // drawn by Pond instead.
        if (paths.Distance(base) < 3) {
            continue;
        }
        const float h = random.Range(3.5f, 7.5f);
        // The tip sits h above the base, at a smaller y, and leans up to 2.5 units either way.
        const SVec2 tip = base + SVec2{random.Range(-2.5f, 2.5f), -h};
        const SColor tone =
            random.Unit() < 0.55f ? Rgb(62, 118, 44, 0.85f) : Rgb(150, 200, 96, 0.8f);
        c.Fill(CShape::Capsule(base, tip, 0.8f, 0.2f), tone);
    }
}

void Flower(CCanvas &c, SVec2 at, SColor petal, SColor heart) {
    for (int k = 0; k < 5; ++k) {
        // Five petals sit 72 degrees apart, starting 0.3 rad round, each 2.1 units from the
        // centre.
        const float a = kTau * static_cast<float>(k) / 5 + 0.3f;
        c.Fill(CShape::Circle(at + SVec2{std::cos(a) * 2.1f, std::sin(a) * 2.1f}, 1.7f), petal);
    }
    c.Fill(CShape::Circle(at, 1.2f), heart);
}

void Flowers(CCanvas &c, const CShape &paths, CRandom &random) {
    const SColor petals[] = {Rgb(255, 255, 250), Rgb(255, 226, 80), Rgb(255, 150, 190),
                             Rgb(150, 190, 255), Rgb(255, 255, 250)};
    for (int cluster = 0; cluster < 30; ++cluster) {
        const SVec2 centre{random.Range(0, kWidth), random.Range(0, kHeight)};
        // The same petal colour is used for every flower in a cluster. White appears twice in the
        // table, so it is drawn more often.
        const SColor petal = petals[random.Below(5)];
        const int count = 3 + random.Below(5);
        for (int i = 0; i < count; ++i) {
            const SVec2 at = centre + SVec2{random.Range(-14, 14), random.Range(-10, 10)};
            // A flower that falls within 6 units of the clear zone is dropped, so a cluster can
            // end up with fewer flowers than `count`.
            if (paths.Distance(at) < 6) {
                continue;
            }
            c.Fill(CShape::Ellipse(at + SVec2{2.5f, 3.5f}, 2.6f, 1.2f, 0.5f), Rgb(50, 110, 40));
            c.Fill(CShape::Ellipse(at + SVec2{-2.5f, 3.5f}, 2.6f, 1.2f, -0.5f), Rgb(50, 110, 40));
            c.FillSoft(CShape::Circle(at + SVec2{0.8f, 1.2f}, 3.2f), {0, 0, 0, 0.18f}, 1.0f);
            Flower(c, at, petal, Rgb(250, 170, 40));
        }
    }
}

void Stone(CCanvas &c, SVec2 at, float size, CRandom &random) {
    std::vector<SVec2> rim;
    for (int k = 0; k < 7; ++k) {
        // Seven rim points get jittered angles and radii, then are stretched 1.2 wide and 0.85
        // tall, so no two stones match.
        const float a = kTau * static_cast<float>(k) / 7 + random.Range(-0.2f, 0.2f);
        const float r = size * random.Range(0.75f, 1.0f);
        rim.push_back(at + SVec2{std::cos(a) * r * 1.2f, std::sin(a) * r * 0.85f});
    }
    const CShape stone = CShape::Polygon(rim).Grown(size * 0.15f);
    // The shadow is the stone moved down and right by (2.5, 3).
    c.FillSoft(stone.Moved({2.5f, 3}), {0, 0, 0, 0.28f}, 1.5f);
    const SColor grey = Shade(Rgb(160, 160, 152), random.Range(0.85f, 1.05f));
    toon::Shaded(c, stone, grey, 1.0f, std::max(1.2f, size * 0.3f));
    // Moss is offered only to stones larger than 7, and each gets it with about a 60% chance. The
    // intersection keeps the patch inside the stone's outline.
    if (size > 7 && random.Unit() < 0.6f) {
        c.Fill(CShape::Intersect(stone, CShape::Ellipse(at + SVec2{-size * 0.3f, size * 0.4f},
                                                        size * 0.7f, size * 0.4f)),
               Rgb(96, 150, 60, 0.85f));
    }
}

void Stones(CCanvas &c, const CShape &paths, CRandom &random) {
    int placed = 0;
    // The loop repeats until 16 stones are placed. Rejected points do not count towards the 16.
    while (placed < 16) {
        const SVec2 at{random.Range(0, kWidth), random.Range(0, kHeight)};
        // The first four placed stones are large (8 to 12), the rest small. Size is drawn before
        // the check so that the gap can grow with it.
        const float size = placed < 4 ? random.Range(8, 12) : random.Range(3.5f, 7);
        // The gap from the clear zone is the size plus 4, so a size-10 stone needs its centre at
        // least 14 units clear.
        if (paths.Distance(at) < size + 4) {
            continue;
        }
        Stone(c, at, size, random);
        ++placed;
    }
}

// The shape uses no random numbers, so MakeBackground's second call returns the same outline Pond
// draws.
CShape PondShape() {
    std::vector<SVec2> rim;
    for (int k = 0; k < 24; ++k) {
        const float a = kTau * static_cast<float>(k) / 24;
        // The wobble stays within about 1 plus or minus 0.18 of the 50 by 30 ellipse around (452,
        // 150).
        const float wobble = 1 + 0.12f * std::sin(3 * a + 0.5f) + 0.06f * std::sin(5 * a);
        rim.push_back({452 + std::cos(a) * 50 * wobble, 150 + std::sin(a) * 30 * wobble});
    }
    return CShape::Polygon(rim).Grown(2);
}

void Pond(CCanvas &c, CRandom &random) {
    const CShape pond = PondShape();
    c.FillSoft(pond.Grown(5), Rgb(66, 118, 46, 0.8f), 2.0f);
    toon::Ink(c, pond.Grown(2.5f), Rgb(176, 158, 118), 1.0f);
    c.Fill(pond, [](SVec2 p) {
        // The gradient runs from light water at y 120 to dark at y 180. For example, y = 150 gives
        // t = 0.5, an even mix.
        const float t = std::clamp((p.y - 120) / 60, 0.0f, 1.0f);
        return Mix(Rgb(70, 150, 214), Rgb(40, 104, 180), t);
    });
    // The pond minus a copy moved (4, 5) leaves a band along the upper-left edge, which is
    // darkened like a bank shadow.
    c.Fill(CShape::Minus(pond, pond.Moved({4, 5})), Rgb(24, 70, 130, 0.5f));
    for (SVec2 ripple : {SVec2{430, 140}, SVec2{470, 162}, SVec2{452, 128}}) {
        c.Fill(CShape::Polyline(CShape::Arc(ripple, 7, 2.5f, 200, 340), 0.6f), {1, 1, 1, 0.55f});
    }
    for (SVec2 pad : {SVec2{418, 158}, SVec2{482, 138}, SVec2{462, 170}}) {
        // Each pad is a circle with a triangular notch cut from its centre to the right.
        const CShape leaf =
            CShape::Minus(CShape::Circle(pad, 5.5f),
                          CShape::Polygon({pad, pad + SVec2{7, -3}, pad + SVec2{7, 3}}));
        toon::Ink(c, leaf, Rgb(86, 170, 70), 0.8f);
    }
    // The pink bloom sits on the first pad, at (418, 158).
    toon::Ink(c, CShape::Circle({419, 157}, 1.8f), Rgb(255, 170, 210), 0.5f);
    for (int k = 0; k < 14; ++k) {
        // Angles from 2.3 to 3.9 rad put the reeds on the pond's left side, on a ring (56 by 34)
        // just outside the rim.
        const float a = random.Range(2.3f, 3.9f);
        const SVec2 base{452 + std::cos(a) * 56, 152 + std::sin(a) * 34};
        const SVec2 tip = base + SVec2{random.Range(-3, 3), -random.Range(9, 15)};
        c.Fill(CShape::Capsule(base, tip, 1.0f, 0.4f), Rgb(54, 110, 40));
        // Reeds 0, 4, 8 and 12 get a brown head just below the tip.
        if (k % 4 == 0) {
            c.Fill(CShape::Capsule(tip + SVec2{0, 1}, tip + SVec2{0, 5}, 1.4f), Rgb(120, 80, 46));
        }
    }
}

void Bush(CCanvas &c, SVec2 at, CRandom &random) {
    std::vector<CShape> leaves;
    for (int k = 0; k < 6; ++k) {
        const float a = kTau * static_cast<float>(k) / 6;
        // Six leaf circles ring the centre on a 9 by 6 ellipse, and a larger centre circle fills
        // the middle.
        leaves.push_back(
            CShape::Circle(at + SVec2{std::cos(a) * 9, std::sin(a) * 6}, random.Range(7, 9.5f)));
    }
    leaves.push_back(CShape::Circle(at + SVec2{0, -2}, 10));
    const CShape bush = CShape::UnionAll(leaves);
    c.FillSoft(bush.Moved({3, 5}), {0, 0, 0, 0.3f}, 2.0f);
    toon::Shaded(c, bush, Rgb(52, 124, 52), 1.2f, 3.5f);
    for (int k = 0; k < 9; ++k) {
        const SVec2 leaf = at + SVec2{random.Range(-12, 10), random.Range(-10, 6)};
        c.Fill(CShape::Ellipse(leaf, 2.4f, 1.3f, random.Range(0, 3)), Rgb(110, 180, 80));
    }
    for (int k = 0; k < 4; ++k) {
        const SVec2 berry = at + SVec2{random.Range(-10, 10), random.Range(-6, 6)};
        toon::Ink(c, CShape::Circle(berry, 1.4f), Rgb(220, 50, 60), 0.7f);
    }
}

void Bushes(CCanvas &c, const CShape &paths, CRandom &random) {
    int placed = 0;
    while (placed < 6) {
        const SVec2 at{random.Range(0, kWidth), random.Range(0, kHeight)};
        // Bush centres stay at least 26 units from the clear zone, enough for leaves up to about
        // 19 units from the centre.
        if (paths.Distance(at) < 26) {
            continue;
        }
        Bush(c, at, random);
        ++placed;
    }
}

} // namespace

CCanvas MakeBackground() {
    // Wrap is on, so strokes crossing an edge reappear at the opposite one and the tile repeats
    // seamlessly.
    CCanvas c(kWidth, kHeight, true);
    // A fixed seed makes every run produce the same picture.
    CRandom random(20240611);
    // Scatter keeps clear of the paths and the pond alike.
    const CShape paths = Paths();
    // Pond grown by 4 adds a margin around the water and bank.
    const CShape clear = CShape::Union(paths, PondShape().Grown(4));
    // The call order matters twice: it sets what covers what, and changing any painter's number of
    // draws changes every later random value.
    Ground(c, random);
    DirtPaths(c, paths, random);
    Pond(c, random);
    GrassBlades(c, clear, random);
    Flowers(c, clear, random);
    Stones(c, clear, random);
    Bushes(c, clear, random);
    return c;
}
