/*
 * Paints the 640 × 480 title picture. MakeTitle builds it back to front: sky, clouds, far hills,
 * castle, near hills, path and meadow, then the figures and the orb. The lettering, the
 * see-through panel and the key lines go on top. A fixed CRandom seed, used only by Meadow, makes
 * the scatter the same on every run.
 */
#include "CStrokeFont.h"
#include "Figures.h"
#include "Pictures.h"
#include "Scenery.h"
#include "Toon.h"

namespace {

// A distant castle built up from its ground point `base`, with side towers 26 px to either side of
// a central keep. The roofs use an 80% shade of the wall colour and the door a 70% shade.
void Castle(CCanvas &c, SVec2 base, SColor colour) {
    const SColor roof = Shade(colour, 0.8f);
    const SColor window = Rgb(250, 240, 200, 0.8f);
    for (float dx : {-26.0f, 26.0f}) {
        c.Fill(CShape::Box(base + SVec2{dx, -22}, {7, 22}), colour);
        c.Fill(CShape::Polygon(
                   {base + SVec2{dx - 9, -44}, base + SVec2{dx, -62}, base + SVec2{dx + 9, -44}}),
               roof);
        c.Fill(CShape::Box(base + SVec2{dx, -32}, {1.6f, 3}, 1.5f), window);
    }
    c.Fill(CShape::Box(base + SVec2{0, -16}, {22, 16}), colour);
    c.Fill(CShape::Box(base + SVec2{0, -34}, {9, 20}), colour);
    c.Fill(CShape::Polygon({base + SVec2{-12, -54}, base + SVec2{0, -76}, base + SVec2{12, -54}}),
           roof);
    c.Fill(CShape::Capsule(base + SVec2{0, -76}, base + SVec2{0, -86}, 0.7f), roof);
    c.Fill(CShape::Polygon({base + SVec2{0, -86}, base + SVec2{8, -83}, base + SVec2{0, -80}}),
           Rgb(220, 70, 70, 0.85f));
    c.Fill(CShape::Box(base + SVec2{0, -6}, {5, 6}, 4.5f), Shade(colour, 0.7f));
    c.Fill(CShape::Box(base + SVec2{0, -40}, {2, 4}, 1.8f), window);
}

void Path(CCanvas &c) {
    std::vector<SVec2> left, right;
    for (int i = 0; i <= 20; ++i) {
        const float t = static_cast<float>(i) / 20;
        // 21 samples run from far to near. y goes from 282 to 492, past the bottom edge, and the
        // half-width grows with t² from 4 to 74, so the path widens toward the viewer while the
        // sine bends it.
        const float y = 282 + t * t * 210;
        const float x = 470 - 150 * t + 40 * std::sin(t * 5.0f);
        const float half = 4 + 70 * t * t;
        left.push_back({x - half, y});
        right.push_back({x + half, y});
    }
    std::vector<SVec2> outline = left;
    // The left edge runs top to bottom and the right edge back up, so the points trace one closed
    // outline.
    outline.insert(outline.end(), right.rbegin(), right.rend());
    c.Fill(CShape::Polygon(outline), [](SVec2 p) {
        const float t = std::clamp((p.y - 282) / 200, 0.0f, 1.0f);
        return Mix(Rgb(214, 196, 150), Rgb(184, 148, 98), t);
    });
}

void Logo(CCanvas &c) {
    STextStyle title;
    title.capHeight = 78;
    title.weight = 0.95f;
    title.slant = 0.1f;
    title.top = Rgb(255, 246, 168);
    title.bottom = Rgb(244, 150, 30);
    title.outlineWidth = 5.5f;
    title.outline = Rgb(84, 34, 16);
    title.shadow = {0, 0, 0, 0.45f};
    title.shadowOffset = {4, 6};
    title.shadowSoftness = 3;
    CStrokeFont::Draw(c, "Tavrelline", 322, 124, title, true);

    STextStyle sub;
    sub.capHeight = 13;
    sub.weight = 0.75f;
    sub.top = Rgb(255, 255, 255);
    sub.bottom = Rgb(230, 236, 250);
    sub.outlineWidth = 2;
    sub.outline = Rgb(40, 60, 110);
    CStrokeFont::Draw(c, "a thirty-second quest", 322, 160, sub, true);
}

} // namespace

CCanvas MakeTitle() {
    CCanvas c(640, 480);
    CRandom random(314159);
    scenery::Sky(c, Rgb(92, 154, 234), Rgb(206, 234, 252), 0, 270);
    scenery::Cloud(c, {96, 200}, 26, {1, 1, 1, 0.85f});
    scenery::Cloud(c, {560, 176}, 20, {1, 1, 1, 0.8f});
    scenery::Cloud(c, {300, 228}, 14, {1, 1, 1, 0.7f});
    scenery::Hills(c, 250, 14, 0.4f, Rgb(152, 184, 222), Rgb(170, 200, 228));
    Castle(c, {472, 262}, Rgb(128, 148, 196));
    scenery::Hills(c, 282, 8, 2.1f, Rgb(124, 190, 96), Rgb(70, 134, 56));
    Path(c);
    // The lower right corner stays plain ground, where the game prints "HARD".
    const std::vector<SRect> keep{{0, 440, 640, 480}, {180, 326, 460, 450}};
    scenery::Meadow(c, 292, 450, 420, Rgb(56, 116, 44), keep, random, true);
    // A flat dark strip along the bottom: the red label reads well on it.
    c.FillSoft(CShape::Box({320, 476}, {400, 24}), Rgb(30, 60, 28), 6);

    // Each PlaceFigure pushes two transforms, which are popped after that figure is drawn.
    scenery::PlaceFigure(c, {104, 436}, 2.3f);
    DrawHero(c, 0, 0);
    c.Pop();
    c.Pop();
    scenery::PlaceFigure(c, {594, 352}, 1.0f);
    DrawSlime(c, 2, 1);
    c.Pop();
    c.Pop();
    scenery::PlaceFigure(c, {536, 432}, 1.9f);
    DrawSlime(c, 0, 0);
    c.Pop();
    c.Pop();
    // The same placement as an item: the orb's cell centre (32, 32) goes to (196, 250), scaled by
    // 0.75 and tilted -0.3 rad.
    c.Push(CTransform::Place({196, 250}, 0.75f, -0.3f));
    c.Push(CTransform::Move({-32, -32}));
    DrawOrb(c);
    c.Pop();
    c.Pop();

    Logo(c);
    scenery::Panel(c, {186, 332, 456, 446}, 0.55f);
    // The key lines are 25 px apart, all inside the panel drawn just before them.
    scenery::KeyLine(c, "Enter / Space", "start", 208, 360, 12);
    scenery::KeyLine(c, "H", "HARD mode", 208, 385, 12);
    scenery::KeyLine(c, "M", "music", 208, 410, 12);
    scenery::KeyLine(c, "Delete", "quit", 208, 435, 12);
    return c;
}
