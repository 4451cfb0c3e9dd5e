/*
 * Draws the hero in one of four facings and two walking frames, with the figure centred on x = 32
 * and its shadow at y = 57.5. DrawHero picks the view. Each view paints back to front, so later
 * shapes cover earlier ones, and builds the body from the shared Leg, Arm, Torso, Belt and Eye
 * helpers and the palette above them. Each view turns the frame into a sign or flag that moves
 * feet, hands, cape and headband tails one way on frame 0 and the other way on any other frame.
 */
#include "Figures.h"
#include "Toon.h"

namespace {

const SColor kSkin = Rgb(255, 214, 178);
const SColor kHair = Rgb(128, 74, 38);
const SColor kTunic = Rgb(52, 112, 206);
const SColor kRed = Rgb(214, 48, 52);
const SColor kBelt = Rgb(112, 70, 40);
const SColor kGold = Rgb(244, 200, 72);
const SColor kTrousers = Rgb(96, 76, 66);
const SColor kBoot = Rgb(128, 74, 36);
const SColor kEye = Rgb(40, 30, 54);
const SColor kBlush = Rgb(255, 130, 130, 0.55f);
constexpr float kLine = 1.3f;

// Paints a trouser capsule from hip to foot, then a boot just below the foot. darken goes to
// Shade, and the side view passes 0.8 for the far leg. With toeRight the boot shifts 1.2 right and
// widens from 3.8 to 4.4, so the toe points forward.
void Leg(CCanvas &c, SVec2 hip, SVec2 foot, bool toeRight, float darken) {
    toon::Ink(c, CShape::Capsule(hip, foot, 3.3f, 3.0f), Shade(kTrousers, darken), kLine);
    const SVec2 boot = foot + SVec2{toeRight ? 1.2f : 0.0f, 1.2f};
    const float halfWidth = toeRight ? 4.4f : 3.8f;
    toon::Shaded(c, CShape::Box(boot, {halfWidth, 2.8f}, 2.2f), Shade(kBoot, darken), kLine, 1.0f);
}

void Arm(CCanvas &c, SVec2 shoulder, SVec2 hand, float darken) {
    toon::Ink(c, CShape::Capsule(shoulder, hand, 3.2f, 2.8f), Shade(kTunic, darken), kLine);
    toon::Ink(c, CShape::Circle(hand + SVec2{0, 1.2f}, 2.8f), Shade(kSkin, darken), kLine);
}

// Builds a trapezoid from y = 31 to y = 46.5 out of top and bottom half-widths, then grows it by
// 1.5. For example, Torso(32, 8.5, 11) spans x 23.5 to 40.5 at the top and x 21 to 43 at the
// bottom before growing.
CShape Torso(float centreX, float topHalf, float bottomHalf) {
    return CShape::Polygon({{centreX - topHalf, 31},
                            {centreX + topHalf, 31},
                            {centreX + bottomHalf, 46.5f},
                            {centreX - bottomHalf, 46.5f}})
        .Grown(1.5f);
}

// The band is 3 wider on each side than half. Clipping it to a torso with that same bottom
// half-width makes the belt end on the torso's slanted sides rather than as a square strip.
void Belt(CCanvas &c, float centreX, float half, bool buckle) {
    const CShape torso = Torso(centreX, half - 3, half);
    const CShape band = CShape::Box({centreX, 41.5f}, {half + 3, 1.9f});
    toon::Ink(c, CShape::Intersect(torso, band), kBelt, 0.8f);
    if (buckle) {
        toon::Ink(c, CShape::Box({centreX, 41.5f}, {2.2f, 2.2f}, 0.6f), kGold, 0.8f);
    }
}

void Eye(CCanvas &c, SVec2 at) {
    c.Fill(CShape::Ellipse(at, 1.9f, 2.8f), kEye);
    c.Fill(CShape::Circle(at + SVec2{0.6f, -1.0f}, 0.8f), {1, 1, 1, 1});
}

void FrontHair(CCanvas &c) {
    // Takes the part of the circle that toon::Above(16.5f) keeps and joins it with the bangs,
    // locks and tuft below. Shading the union gives them all one outline.
    const CShape cap = CShape::Intersect(CShape::Circle({32, 19}, 13.2f), toon::Above(16.5f));
    const CShape bangs = CShape::Polygon({{19.5f, 14},
                                          {44.5f, 14},
                                          {44.5f, 20},
                                          {41, 16.8f},
                                          {38, 21},
                                          {35, 17.2f},
                                          {32, 21.5f},
                                          {29, 17.2f},
                                          {26, 21},
                                          {23, 16.8f},
                                          {19.5f, 20}});
    const CShape locks = CShape::Union(CShape::Capsule({20.5f, 15}, {20.2f, 25}, 2.8f, 1.6f),
                                       CShape::Capsule({43.5f, 15}, {43.8f, 25}, 2.8f, 1.6f));
    const CShape tuft =
        CShape::Polygon({{28.5f, 8}, {31, 2.5f}, {33.5f, 5}, {37, 3.5f}, {36, 8.5f}});
    const CShape hair = CShape::UnionAll({cap, bangs, locks, tuft});
    toon::Shaded(c, hair, kHair, kLine, 1.4f);
    const CShape band =
        CShape::Intersect(CShape::Box({32, 12.2f}, {14, 1.7f}), CShape::Circle({32, 19}, 13.6f));
    toon::Ink(c, band, kRed, 0.8f);
}

void Face(CCanvas &c, float eyeGap) {
    Eye(c, {32 - eyeGap, 23.5f});
    Eye(c, {32 + eyeGap, 23.5f});
    c.Fill(CShape::Ellipse({32 - eyeGap - 3.2f, 27.2f}, 2.2f, 1.1f), kBlush);
    c.Fill(CShape::Ellipse({32 + eyeGap + 3.2f, 27.2f}, 2.2f, 1.1f), kBlush);
    c.Fill(CShape::Polyline(CShape::Arc({32, 27.6f}, 1.6f, 1.0f, 20, 160), 0.5f), Rgb(150, 60, 60));
}

void Front(CCanvas &c, int frame) {
    // s is +1 on frame 0 and -1 otherwise. On frame 0 the left foot drops to 53.7 and the right
    // rises to 51.3, while the left hand rises to 40.5 and the right drops to 42.5, so each arm
    // swings against the leg on its side.
    const float s = frame == 0 ? 1.0f : -1.0f;
    toon::GroundShadow(c, {32, 57.5f}, 13, 3.2f, 0.28f);
    // The cape shows at the sides, behind everything.
    toon::Ink(c, CShape::Polygon({{23, 31}, {41, 31}, {45.5f, 49 - s}, {18.5f, 49 + s}}), kRed,
              kLine);
    Leg(c, {28, 44}, {28, 52.5f + s * 1.2f}, false, 1.0f);
    Leg(c, {36, 44}, {36, 52.5f - s * 1.2f}, false, 1.0f);
    toon::Shaded(c, Torso(32, 8.5f, 11), kTunic, kLine, 1.5f);
    Belt(c, 32, 11, true);
    Arm(c, {22.5f, 33}, {20.8f, 41.5f - s}, 1.0f);
    Arm(c, {41.5f, 33}, {43.2f, 41.5f + s}, 1.0f);
    toon::Ink(c, CShape::Ellipse({32, 31}, 7, 2.4f), kRed, 0.9f);
    toon::Shaded(c, CShape::Circle({32, 20}, 12), kSkin, kLine, 1.0f);
    FrontHair(c);
    Face(c, 4.6f);
}

void Back(CCanvas &c, int frame) {
    const float s = frame == 0 ? 1.0f : -1.0f;
    toon::GroundShadow(c, {32, 57.5f}, 13, 3.2f, 0.28f);
    // Uses the same s as Front but the opposite offsets, so frame 0 here lifts the left foot and
    // lowers the left hand.
    Leg(c, {28, 44}, {28, 52.5f - s * 1.2f}, false, 1.0f);
    Leg(c, {36, 44}, {36, 52.5f + s * 1.2f}, false, 1.0f);
    toon::Ink(c, Torso(32, 8.5f, 11), kTunic, kLine);
    Arm(c, {22.5f, 33}, {20.8f, 41.5f + s}, 1.0f);
    Arm(c, {41.5f, 33}, {43.2f, 41.5f - s}, 1.0f);
    const CShape cape =
        CShape::Polygon({{24, 30}, {40, 30}, {45, 50 + s}, {32, 51.5f}, {19, 50 - s}});
    // Unlike in Front, the cape is painted after the arms and covers the body's back.
    toon::Shaded(c, cape.Grown(0.8f), kRed, kLine, 1.6f);
    const SColor fold = Shade(kRed, 0.72f);
    c.Fill(CShape::Capsule({28.5f, 34}, {26.5f, 48}, 0.6f), fold);
    c.Fill(CShape::Capsule({35.5f, 34}, {37.5f, 48}, 0.6f), fold);
    // From behind the head is all hair: the skull circle, FrontHair's tuft and a grown nape block
    // reaching down to y = 32.
    const CShape head = CShape::UnionAll(
        {CShape::Circle({32, 19.5f}, 12.6f),
         CShape::Polygon({{28.5f, 8}, {31, 2.5f}, {33.5f, 5}, {37, 3.5f}, {36, 8.5f}}),
         CShape::Polygon({{22, 24}, {42, 24}, {39, 32}, {25, 32}}).Grown(0.5f)});
    toon::Shaded(c, head, kHair, kLine, 1.6f);
    const CShape band =
        CShape::Intersect(CShape::Box({32, 13.5f}, {14, 1.7f}), CShape::Circle({32, 19.5f}, 13.1f));
    toon::Ink(c, band, kRed, 0.8f);
    toon::Ink(c, CShape::Capsule({31, 14}, {27.5f, 22 + s * 0.5f}, 1.6f, 1.0f), kRed, 0.8f);
    toon::Ink(c, CShape::Capsule({33, 14}, {37, 21 - s * 0.5f}, 1.6f, 1.0f), kRed, 0.8f);
    toon::Ink(c, CShape::Circle({32, 14}, 1.8f), Shade(kRed, 0.85f), 0.8f);
}

// Facing right; the left view is this one mirrored. Frame 0 is the stride,
// frame 1 the passing step with the body lifted a little.
void Side(CCanvas &c, int frame) {
    const bool stride = frame == 0;
    const float lift = stride ? 0.0f : -1.0f;
    toon::GroundShadow(c, {32, 57.5f}, 12, 3.2f, 0.28f);
    // A move of -1 in y lifts the body on the passing frame. The shadow is drawn before this Push,
    // so it stays on the ground.
    c.Push(CTransform::Move({0, lift}));
    toon::Ink(c,
              CShape::Polygon({{28, 30}, {34, 31}, {24, 49.5f}, {15.5f, stride ? 46.0f : 48.0f}}),
              kRed, kLine);
    // Far limbs first, a shade darker.
    Arm(c, {33, 33}, stride ? SVec2{37, 41} : SVec2{34, 42}, 0.8f);
    // On the stride the feet land 6.5 behind and ahead of the hip at x = 32. On the passing step
    // the far foot lifts to 50.5.
    if (stride) {
        Leg(c, {32, 44}, {25.5f, 52.5f}, true, 0.8f);
        Leg(c, {32, 44}, {38.5f, 52.5f}, true, 1.0f);
    } else {
        Leg(c, {32, 44}, {27.5f, 50.5f}, true, 0.8f);
        Leg(c, {32, 44}, {32.5f, 53.5f}, true, 1.0f);
    }
    toon::Shaded(c, Torso(32, 5, 7), kTunic, kLine, 1.5f);
    Belt(c, 32, 7, false);
    Arm(c, {31.5f, 33}, stride ? SVec2{26.5f, 41} : SVec2{30, 42}, 1.0f);
    // flutter moves the ends of the two headband tails in opposite directions and flips sign
    // between frames.
    const float flutter = stride ? 0.8f : -0.8f;
    toon::Ink(c, CShape::Capsule({22, 13.5f}, {14.5f, 18.5f + flutter}, 1.7f, 1.0f), kRed, 0.8f);
    toon::Ink(c, CShape::Capsule({22, 14.5f}, {15.5f, 22.5f - flutter}, 1.6f, 0.9f), kRed, 0.8f);
    const CShape head =
        CShape::Union(CShape::Circle({32.5f, 20}, 12), CShape::Circle({44.2f, 24.8f}, 1.5f));
    toon::Shaded(c, head, kSkin, kLine, 1.0f);
    const CShape face = CShape::Ellipse({40.5f, 26.5f}, 11.5f, 10.5f);
    // The hair is a circle with the face ellipse cut away, plus a forelock, two back spikes and
    // the tuft.
    const CShape hair = CShape::UnionAll(
        {CShape::Minus(CShape::Circle({31, 18.5f}, 13), face),
         CShape::Polygon(
             {{35, 11}, {45.5f, 13.5f}, {45, 18}, {42, 15.8f}, {39.5f, 18.5f}, {37, 15.5f}}),
         CShape::Polygon({{20, 13}, {15.5f, 19.5f}, {20.5f, 19}, {17.5f, 25.5f}, {23, 24}}),
         CShape::Polygon({{29, 8}, {31.5f, 2.5f}, {34, 5}, {37.5f, 3.5f}, {36.5f, 8.5f}})});
    toon::Shaded(c, hair, kHair, kLine, 1.4f);
    const CShape band = CShape::Intersect(CShape::Capsule({18, 13.5f}, {46, 12}, 1.7f),
                                          CShape::Circle({31.5f, 19}, 13.6f));
    toon::Ink(c, band, kRed, 0.8f);
    toon::Ink(c, CShape::Circle({28, 23}, 2.3f), kSkin, 0.9f);
    c.Fill(CShape::Polyline(CShape::Arc({28, 23}, 1.0f, 1.1f, 200, 340), 0.35f),
           Shade(kSkin, 0.7f));
    Eye(c, {38.6f, 23.8f});
    c.Fill(CShape::Ellipse({39.8f, 27.6f}, 2.0f, 1.1f), kBlush);
    c.Fill(CShape::Capsule({41.8f, 29.0f}, {43.0f, 28.7f}, 0.5f), Rgb(150, 60, 60));
    c.Pop();
}

} // namespace

void DrawHero(CCanvas &canvas, int facing, int frame) {
    // Facing 0 is front, 1 is back, 2 is the side view mirrored about x = 32, and any other value,
    // 3 included, is the unmirrored side. The Push and Pop limit the mirror to that one call.
    switch (facing) {
    case 0:
        Front(canvas, frame);
        break;
    case 1:
        Back(canvas, frame);
        break;
    case 2:
        canvas.Push(CTransform::MirrorX(32));
        Side(canvas, frame);
        canvas.Pop();
        break;
    default:
        Side(canvas, frame);
        break;
    }
}
