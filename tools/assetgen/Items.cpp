/*
 * Draws the item icons (sword, shield, potion and orb), each placed about (32, 32) through a
 * pushed transform that is popped before the function returns. Star supplies the point list both
 * for the shield's emblem and for Sparkle. The sparkle glints are drawn after the Pop, in plain
 * canvas coordinates.
 */
#include "Figures.h"
#include "Toon.h"

#include <cmath>
#include <numbers>

namespace {

// Items read at half size in the HUD, so their lines are heavier.
constexpr float kLine = 2.0f;
const SColor kGold = Rgb(244, 192, 60);
const SColor kSteel = Rgb(206, 220, 236);
const SColor kRed = Rgb(204, 40, 48);

// Returns 2 x points vertices that alternate between the outer and inner radius, spaced pi/points
// radians apart and starting at angle turn. Using sin for x and minus cos for y puts angle 0
// straight above the centre. With points = 4 and turn = 0, vertex 0 is (x, y - outer) and vertex 1
// lies at 45 degrees on the inner radius. If points is 0 or less, the list is empty.
std::vector<SVec2> Star(SVec2 centre, float outer, float inner, int points, float turn) {
    std::vector<SVec2> star;
    for (int i = 0; i < points * 2; ++i) {
        const float r = i % 2 == 0 ? outer : inner;
        const float a = turn + std::numbers::pi_v<float> * static_cast<float>(i) / points;
        star.push_back({centre.x + r * std::sin(a), centre.y - r * std::cos(a)});
    }
    return star;
}

void Sparkle(CCanvas &c, SVec2 at, float size) {
    c.Fill(CShape::Polygon(Star(at, size, size * 0.22f, 4, 0)), {1, 1, 1, 0.95f});
}

} // namespace

void DrawSword(CCanvas &c) {
    // Drawn upright about the origin, then laid on the diagonal.
    c.Push(CTransform::Place({32, 32}, 1.0f, std::numbers::pi_v<float> / 4));
    const CShape blade =
        CShape::Polygon({{-4.8f, 13}, {-4.8f, -25}, {0, -35}, {4.8f, -25}, {4.8f, 13}});
    toon::Ink(c, blade, kSteel, kLine);
    c.Fill(CShape::Intersect(blade, toon::LeftOf(0)), Shade(kSteel, 1.4f));
    c.Fill(CShape::Capsule({0, -30}, {0, 11}, 0.6f), Rgb(140, 158, 182));
    toon::Shaded(c, CShape::Box({0, 23.5f}, {3.4f, 6.5f}, 1.5f), kRed, kLine, 1.2f);
    for (float y : {19.5f, 23.5f, 27.5f}) {
        c.Fill(CShape::Capsule({-3.2f, y - 1}, {3.2f, y + 1}, 0.55f), Shade(kRed, 0.6f));
    }
    toon::Shaded(c, CShape::Box({0, 15}, {13.5f, 3}, 2.8f), kGold, kLine, 1.2f);
    toon::Ink(c, CShape::Circle({0, 15}, 2.1f), kRed, 0.9f);
    toon::Shaded(c, CShape::Circle({0, 32}, 4.3f), kGold, kLine, 1.0f);
    c.Pop();
    // Drawn after the Pop, so the glint stays upright at (45, 12) instead of turning with the
    // sword.
    Sparkle(c, {45, 12}, 5);
}

void DrawShield(CCanvas &c) {
    std::vector<SVec2> outline{{-22, -23}, {22, -23}};
    // The lower edge bends in a quadratic curve down to the point.
    for (int i = 0; i <= 12; ++i) {
        const float t = static_cast<float>(i) / 12;
        const SVec2 a{22, -4}, m{20, 17}, b{0, 27};
        outline.push_back(Lerp(Lerp(a, m, t), Lerp(m, b, t), t));
    }
    // Mirrors outline indices 13 down to 2 onto the left side. The tip at index 14 lies on x = 0
    // and is skipped so it is not doubled, and the last point added, (-22, -4), leads back to the
    // top-left corner.
    for (int i = 11; i >= 0; --i) {
        const SVec2 p = outline[2 + static_cast<size_t>(i)];
        outline.push_back({-p.x, p.y});
    }
    c.Push(CTransform::Move({32, 32}));
    const CShape shield = CShape::Polygon(outline).Grown(1.5f);
    toon::Shaded(c, shield, kGold, kLine, 1.5f);
    const CShape face = shield.Grown(-4.5f);
    // Filling the grown face in ink and then the face itself leaves a 0.9-wide dark line inside
    // the gold rim.
    c.Fill(face.Grown(0.9f), toon::kInk);
    c.Fill(face, Rgb(48, 100, 214));
    c.Fill(CShape::Intersect(face, toon::LeftOf(0)), Rgb(72, 130, 236));
    const CShape star = CShape::Polygon(Star({0, 0}, 11, 4.6f, 5, 0));
    toon::Ink(c, star.Grown(0.6f), Rgb(255, 236, 150), 1.2f);
    for (SVec2 r : {SVec2{-17, -18.5f}, SVec2{17, -18.5f}, SVec2{0, 21.5f}}) {
        c.Fill(CShape::Circle(r, 1.3f), Shade(kGold, 0.6f));
    }
    c.Pop();
}

void DrawPotion(CCanvas &c) {
    c.Push(CTransform::Move({32, 32}));
    const CShape bulb = CShape::Circle({0, 9}, 18.5f);
    const CShape neck = CShape::Box({0, -13}, {5.8f, 7}, 1);
    const CShape glass = CShape::SmoothUnion(bulb, neck, 3);
    c.Fill(glass.Grown(kLine), toon::kInk);
    c.Fill(glass, Rgb(214, 240, 246));
    // Takes the bulb shrunk by 2.2, so glass shows around the liquid, and removes the region
    // toon::Above(-1.5f) gives, the line where the surface ellipse is drawn.
    const CShape liquid =
        CShape::Intersect(bulb.Grown(-2.2f), CShape::Minus(bulb, toon::Above(-1.5f)));
    c.Fill(liquid, [](SVec2 p) {
        // t runs from 0 at y = -1.5 to 1 at y = 26.5. The liquid's bottom, 9 + 18.5 - 2.2 = 25.3,
        // gets t of about 0.96.
        const float t = std::clamp((p.y + 1.5f) / 28, 0.0f, 1.0f);
        return Mix(Rgb(120, 236, 110), Rgb(34, 160, 64), t);
    });
    c.Fill(CShape::Ellipse({0, -1.5f}, 16.2f, 2.4f), Rgb(170, 250, 150));
    for (SVec2 b : {SVec2{-5, 12}, SVec2{4, 6}, SVec2{7, 17}, SVec2{-1, 20}}) {
        c.Fill(CShape::Circle(b, 1.7f), Rgb(230, 255, 220, 0.8f));
    }
    c.Fill(CShape::Polyline(CShape::Arc({0, 9}, 13.5f, 13.5f, 200, 250), 1.6f), {1, 1, 1, 0.9f});
    toon::Ink(c, CShape::Box({0, -20.5f}, {8, 2.4f}, 1.5f), Rgb(214, 240, 246), 1.5f);
    toon::Shaded(c, CShape::Box({0, -26}, {5.2f, 3.6f}, 1.5f), Rgb(168, 112, 64), 1.5f, 1.0f);
    c.Pop();
}

void DrawOrb(CCanvas &c) {
    c.Push(CTransform::Move({32, 32}));
    c.FillSoft(CShape::Circle({0, 1}, 21), Rgb(255, 226, 90, 0.45f), 5);
    toon::Shaded(c, CShape::Box({0, 21.5f}, {11, 3.5f}, 2), Rgb(150, 60, 180), kLine, 1.0f);
    const CShape orb = CShape::Circle({0, 1}, 18);
    c.Fill(orb.Grown(kLine), toon::kInk);
    c.Fill(orb, [](SVec2 p) {
        // Colour ramps outward from the highlight at (-6, -6) and is fully orange 30 away. The
        // centre (0, 1) is about 9.2 away, giving t of about 0.31, which sits 61% of the way from
        // cream to gold.
        const float d = Length(p - SVec2{-6, -6}) / 30;
        const float t = std::clamp(d, 0.0f, 1.0f);
        return t < 0.5f ? Mix(Rgb(255, 250, 210), Rgb(250, 200, 50), t * 2)
                        : Mix(Rgb(250, 200, 50), Rgb(214, 118, 22), (t - 0.5f) * 2);
    });
    c.Fill(CShape::Ellipse({-7, -7}, 5, 3, -0.7f), {1, 1, 1, 0.85f});
    c.Pop();
    Sparkle(c, {51, 12}, 6);
    Sparkle(c, {12, 20}, 4);
}
