/*
 * Paints the two 640 × 480 end-of-game pictures, and MakeResult picks Win or Lose. Each picture
 * lays down a sky, hills and a meadow from scenery, scatters confetti or stars, prints a large
 * heading, places items and figures over it and adds the key hint last. Each seeds its own
 * CRandom, which Meadow and then Confetti or Stars draw from in a fixed order. The same picture
 * therefore comes out on every run, and reordering these calls changes the scatter.
 */
#include "CStrokeFont.h"
#include "Figures.h"
#include "Pictures.h"
#include "Scenery.h"

#include <cmath>
#include <numbers>

namespace {

// Where the game lays its see-through advice panel; kept plain so that the
// white text over it stays readable. A margin keeps sparkle edges out too.
const SRect kAdviceArea{142, 42, 498, 268};

// The bounds are inclusive, so a point exactly on an edge counts as inside.
bool Outside(SVec2 p, const SRect &r) {
    return p.x < r.x0 || p.x > r.x1 || p.y < r.y0 || p.y > r.y1;
}

// Item art lives in a 64 × 64 cell. Moving by (-32, -32) before placing puts the cell's centre on
// `centre`, scaled and turned about that point. Each of the two Pushes needs its own Pop.
void Item(CCanvas &c, void (*draw)(CCanvas &), SVec2 centre, float scale, float radians) {
    c.Push(CTransform::Place(centre, scale, radians));
    c.Push(CTransform::Move({-32, -32}));
    draw(c);
    c.Pop();
    c.Pop();
}

void Figure(CCanvas &c, void (*draw)(CCanvas &, int, int), int view, int frame, SVec2 feet,
            float scale) {
    // PlaceFigure pushes two transforms, so two Pops follow the drawing.
    scenery::PlaceFigure(c, feet, scale);
    draw(c, view, frame);
    c.Pop();
    c.Pop();
}

// The key hint along the bottom, clear of the edge and of the figures,
// which stand on kGround.
constexpr float kHintBaseline = 466;
constexpr float kGround = 444;

void Hint(CCanvas &c, SColor outline) {
    STextStyle hint;
    hint.capHeight = 9;
    hint.weight = 0.8f;
    hint.outlineWidth = 1.6f;
    hint.outline = outline;
    CStrokeFont::Draw(c, "Enter / Space: title      I: advice", 320, kHintBaseline, hint, true);
}

void Confetti(CCanvas &c, CRandom &random) {
    const SColor colours[] = {Rgb(240, 70, 80),  Rgb(60, 130, 240), Rgb(70, 200, 100),
                              Rgb(250, 210, 60), Rgb(200, 90, 220), Rgb(255, 255, 255)};
    int placed = 0;
    // Counts placed pieces, not tries. A point inside the advice area or the heading box
    // (150..490, 268..360) is drawn again, so exactly 90 pieces land.
    while (placed < 90) {
        const SVec2 at{random.Range(0, 640), random.Range(0, 400)};
        if (!Outside(at, kAdviceArea) || !Outside(at, {150, 268, 490, 360})) {
            continue;
        }
        const SColor colour = colours[random.Below(6)];
        // About 70% of the pieces are small rotated strips and the rest are round dots.
        if (random.Unit() < 0.7f) {
            c.Fill(CShape::Box(at, {random.Range(2, 3.5f), random.Range(1, 1.8f)}, 0.4f,
                               random.Range(0, 3.1f)),
                   colour);
        } else {
            c.Fill(CShape::Circle(at, random.Range(1.3f, 2.2f)), colour);
        }
        ++placed;
    }
}

void Win(CCanvas &c) {
    CRandom random(1618);
    scenery::Sky(c, Rgb(255, 190, 116), Rgb(255, 242, 204), 0, 300);
    // Sun at the top left: a wide, faint glow with a 24-pixel soft edge, then the solid disc over
    // it.
    c.FillSoft(CShape::Circle({64, 60}, 50), Rgb(255, 252, 220, 0.5f), 24);
    c.FillSoft(CShape::Circle({64, 60}, 30), Rgb(255, 250, 214), 1.5f);
    scenery::Cloud(c, {566, 96}, 22, {1, 1, 1, 0.8f});
    scenery::Hills(c, 330, 10, 1.2f, Rgb(146, 200, 100), Rgb(96, 160, 70));
    scenery::Hills(c, 392, 6, 3.3f, Rgb(104, 176, 76), Rgb(62, 126, 48));
    // The meadow keeps out of the heading box and out of the ground beneath the items and the
    // hero.
    scenery::Meadow(c, 340, 470, 260, Rgb(60, 120, 44),
                    {{150, 268, 490, 360}, {210, 380, 430, 480}}, random, true);
    Confetti(c, random);

    STextStyle clear;
    clear.capHeight = 66;
    clear.weight = 0.95f;
    clear.slant = 0.08f;
    clear.top = Rgb(255, 250, 170);
    clear.bottom = Rgb(250, 160, 30);
    clear.outlineWidth = 5;
    clear.outline = Rgb(150, 44, 24);
    clear.shadow = {0.3f, 0.1f, 0, 0.45f};
    clear.shadowOffset = {4, 5};
    clear.shadowSoftness = 3;
    CStrokeFont::Draw(c, "CLEAR!", 320, 342, clear, true);

    Item(c, DrawSword, {196, 408}, 0.95f, -0.2f);
    Item(c, DrawShield, {254, 418}, 0.85f, 0);
    Item(c, DrawPotion, {388, 418}, 0.85f, 0);
    Item(c, DrawOrb, {446, 404}, 0.95f, 0);
    Figure(c, DrawHero, 0, 0, {320, kGround}, 1.6f);
    Hint(c, Rgb(60, 40, 20));
}

void Moon(CCanvas &c, SVec2 at) {
    c.FillSoft(CShape::Circle(at, 44), Rgb(220, 220, 255, 0.25f), 20);
    // A crescent: a disc minus a slightly smaller disc shifted up and left, which leaves the lit
    // rim at the lower right.
    c.Fill(CShape::Minus(CShape::Circle(at, 24), CShape::Circle(at + SVec2{-11, -7}, 21)),
           Rgb(250, 244, 210));
}

void Stars(CCanvas &c, CRandom &random) {
    int placed = 0;
    // As with Confetti, rejected points are drawn again, so all 40 stars land in the top 250 rows
    // outside the advice area.
    while (placed < 40) {
        const SVec2 at{random.Range(0, 640), random.Range(0, 250)};
        if (!Outside(at, kAdviceArea)) {
            continue;
        }
        c.FillSoft(CShape::Circle(at, random.Range(0.4f, 1.1f)), Rgb(240, 240, 255, 0.9f), 0.6f);
        ++placed;
    }
}

void Lose(CCanvas &c) {
    CRandom random(2718);
    scenery::Sky(c, Rgb(30, 32, 64), Rgb(96, 88, 132), 0, 320);
    Stars(c, random);
    Moon(c, {570, 70});
    scenery::Cloud(c, {70, 110}, 24, Rgb(60, 58, 92, 0.9f));
    scenery::Cloud(c, {600, 150}, 16, Rgb(70, 66, 104, 0.85f));
    scenery::Hills(c, 334, 10, 0.3f, Rgb(58, 80, 84), Rgb(44, 62, 66));
    scenery::Hills(c, 392, 6, 2.2f, Rgb(50, 86, 58), Rgb(28, 48, 34));
    scenery::Meadow(c, 344, 470, 220, Rgb(34, 62, 40), {{150, 268, 490, 360}, {200, 380, 440, 480}},
                    random, false);

    STextStyle failed;
    failed.capHeight = 64;
    failed.weight = 0.95f;
    failed.top = Rgb(214, 218, 240);
    failed.bottom = Rgb(118, 126, 172);
    failed.outlineWidth = 5;
    failed.outline = Rgb(30, 22, 46);
    failed.shadow = {0, 0, 0, 0.5f};
    failed.shadowOffset = {4, 5};
    failed.shadowSoftness = 3;
    CStrokeFont::Draw(c, "FAILED", 320, 342, failed, true);

    // The sword stuck in the ground, the shield dropped: the slimes won.
    Item(c, DrawSword, {226, 400}, 0.95f, std::numbers::pi_v<float> * 0.75f + 0.15f);
    Item(c, DrawShield, {414, 424}, 0.8f, 1.7f);
    Figure(c, DrawHero, 1, 0, {320, kGround}, 1.5f);
    // DrawSlime views are 0 front, 1 back and any other value side; frame 1 is the squashed pose.
    Figure(c, DrawSlime, 0, 1, {92, 440}, 1.4f);
    Figure(c, DrawSlime, 2, 0, {540, 446}, 1.6f);
    Figure(c, DrawSlime, 0, 0, {604, 392}, 0.9f);
    Hint(c, Rgb(20, 16, 34));
}

} // namespace

CCanvas MakeResult(bool success) {
    CCanvas c(640, 480);
    if (success) {
        Win(c);
    } else {
        Lose(c);
    }
    return c;
}
