/*
 * Draws the slime enemy in its 64 × 64 cell in three views and two frames. DrawSlime picks a pose
 * from the frame, lays the ground shadow and then calls Front, Back or Side. All three build on
 * Body, Horn and Highlight. The view changes only what is drawn over the body and whether the
 * horns go behind it or in front of it.
 */
#include "Figures.h"
#include "Toon.h"

namespace {

const SColor kBody = Rgb(156, 74, 206);
const SColor kHorn = Rgb(250, 222, 128);
const SColor kDark = Rgb(44, 20, 52);
constexpr float kLine = 1.3f;

struct SPose {
    float width;  // squash across
    float height; // stretch up
    float lean;   // forward shift of the top, side view only
};

// Frame 0 is the rest pose; any other frame gives the squashed pose, 10% wider and 16% lower.
SPose PoseOf(int frame) { return frame == 0 ? SPose{1.0f, 1.0f, 0} : SPose{1.1f, 0.84f, 0}; }

CShape Body(const SPose &p, bool side) {
    // The dome's top sits at y 32 at rest and at 56 - 24 × 0.84 = 35.84 when squashed.
    const float topY = 56 - 24 * p.height;
    const float lean = side ? 3.5f : 0.0f;
    CShape base = CShape::Ellipse({32, 46}, 19 * p.width, 11 * p.height);
    CShape dome = CShape::Circle({32 + lean, topY + 11 * p.height}, 11.5f * p.width);
    CShape body = CShape::SmoothUnion(base, dome, 7);
    if (side) {
        // The side view adds a small bump at the lower left, at the back of the slime, which faces
        // right.
        body = CShape::SmoothUnion(body, CShape::Circle({14.5f, 53.5f}, 3.2f), 3);
    }
    // Cutting at y 56.5 gives a flat base just below the feet point at y 57.
    return CShape::Intersect(body, toon::Above(56.5f));
}

void Horn(CCanvas &c, SVec2 root, SVec2 tip) {
    const SVec2 d = tip - root;
    // The horn is 2.6 units to each side of the root, across the root-to-tip direction; Grown(0.6)
    // rounds the triangle's corners.
    const SVec2 n = SVec2{-d.y, d.x} * (2.6f / Length(d));
    toon::Shaded(c, CShape::Polygon({root - n, tip, root + n}).Grown(0.6f), kHorn, 1.1f, 0.8f);
}

void Eye(CCanvas &c, SVec2 at, float look) {
    toon::Ink(c, CShape::Ellipse(at, 3.4f, 4.1f), {1, 1, 1, 1}, 1.0f);
    c.Fill(CShape::Circle(at + SVec2{look, 1.0f}, 2.1f), kDark);
    c.Fill(CShape::Circle(at + SVec2{look - 0.7f, 0.1f}, 0.7f), {1, 1, 1, 1});
}

void Highlight(CCanvas &c, SVec2 at) {
    c.Fill(CShape::Ellipse(at, 3.6f, 2.0f, -0.6f), Rgb(255, 255, 255, 0.75f));
    c.Fill(CShape::Circle(at + SVec2{4.2f, -2.8f}, 1.0f), Rgb(255, 255, 255, 0.75f));
}

void Front(CCanvas &c, const SPose &p) {
    const float top = 56 - 24 * p.height;
    // The horns go first so that the body hides their roots.
    Horn(c, {26, top + 4}, {23.5f, top - 4});
    Horn(c, {38, top + 4}, {40.5f, top - 4});
    toon::Shaded(c, Body(p, false), kBody, kLine, 2.2f);
    Highlight(c, {24.5f, top + 8});
    // Squashing lowers the face along with the top: the eyes sit at y 40 at rest and at y 42.24
    // when squashed.
    const float eyeY = 40 + (1 - p.height) * 14;
    Eye(c, {26.5f, eyeY}, 0.7f);
    Eye(c, {37.5f, eyeY}, -0.7f);
    c.Fill(CShape::Capsule({21.8f, eyeY - 6.6f}, {29, eyeY - 4.4f}, 1.1f), kDark);
    c.Fill(CShape::Capsule({42.2f, eyeY - 6.6f}, {35, eyeY - 4.4f}, 1.1f), kDark);
    const float mouthY = eyeY + 6.5f;
    c.Fill(CShape::Polyline(CShape::Arc({32, mouthY - 2.5f}, 5, 3, 25, 155), 0.9f), kDark);
    c.Fill(CShape::Polygon({{28.6f, mouthY - 0.4f}, {30.8f, mouthY}, {29.9f, mouthY + 2.2f}}),
           {1, 1, 1, 1});
    c.Fill(CShape::Polygon({{35.4f, mouthY - 0.4f}, {33.2f, mouthY}, {34.1f, mouthY + 2.2f}}),
           {1, 1, 1, 1});
}

void Back(CCanvas &c, const SPose &p) {
    const float top = 56 - 24 * p.height;
    toon::Shaded(c, Body(p, false), kBody, kLine, 2.2f);
    // From behind, the horns are drawn over the body.
    Horn(c, {26, top + 4}, {23.5f, top - 4});
    Horn(c, {38, top + 4}, {40.5f, top - 4});
    Highlight(c, {24.5f, top + 8});
    // A darker ridge down the back tells it apart from the front at a glance.
    c.Fill(CShape::Capsule({32, top + 6}, {32, 50}, 2.2f, 3.2f), Shade(kBody, 0.82f));
    c.Fill(CShape::Circle({25, 47}, 1.6f), Shade(kBody, 0.8f));
    c.Fill(CShape::Circle({40, 45}, 2.0f), Shade(kBody, 0.8f));
}

void Side(CCanvas &c, const SPose &p) {
    const float top = 56 - 24 * p.height;
    // The far horn goes behind the body and the near horn in front of it.
    Horn(c, {31, top + 4}, {27, top - 4});
    toon::Shaded(c, Body(p, true), kBody, kLine, 2.2f);
    Horn(c, {38.5f, top + 4.5f}, {37.5f, top - 4});
    Highlight(c, {28, top + 8});
    const float eyeY = 40 + (1 - p.height) * 14;
    Eye(c, {42, eyeY}, 1.1f);
    c.Fill(CShape::Capsule({37.5f, eyeY - 6.8f}, {45.5f, eyeY - 4.2f}, 1.1f), kDark);
    const float mouthY = eyeY + 6.5f;
    c.Fill(CShape::Polyline(CShape::Arc({46, mouthY - 2.5f}, 3.6f, 2.6f, 40, 150), 0.9f), kDark);
    c.Fill(
        CShape::Polygon({{44.4f, mouthY - 0.2f}, {46.5f, mouthY + 0.2f}, {45.4f, mouthY + 2.2f}}),
        {1, 1, 1, 1});
}

} // namespace

void DrawSlime(CCanvas &canvas, int view, int frame) {
    const SPose pose = PoseOf(frame);
    // The shadow is drawn first so the body covers it. It widens with the squash, to 20 × 1.1 = 22
    // for frame 1.
    toon::GroundShadow(canvas, {32, 57}, 20 * pose.width, 3.5f, 0.28f);
    switch (view) {
    case 0:
        Front(canvas, pose);
        break;
    case 1:
        Back(canvas, pose);
        break;
    default:
        Side(canvas, pose);
        break;
    }
}
