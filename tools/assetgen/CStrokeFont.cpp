/*
 * Turns text into one signed distance shape and paints it. Glyph picks one of three tables by
 * character range. Each table returns a width in grid units and strokes as point lists; a
 * character it lacks gives width 0 and no strokes but still advances by kGap. Shape scales the
 * grid by capHeight / 8 and places each glyph at a pen that advances by width plus kGap. It slants
 * every stroke, turns it into a round-ended Polyline and joins them all with UnionAll. Measure
 * repeats the same advance, so centring in Draw puts the text where Shape will draw it.
 */
#include "CStrokeFont.h"

namespace {

// Space between glyphs in grid units; it is added after every glyph and Measure removes it once at
// the end.
constexpr float kGap = 1.8f;

using Strokes = std::vector<std::vector<SVec2>>;

// Angles are in degrees with y growing downward, so rising angles turn clockwise on screen: 0 is
// right, 90 is the bottom of the arc.
std::vector<SVec2> Arc(float cx, float cy, float rx, float ry, float from, float to) {
    return CShape::Arc({cx, cy}, rx, ry, from, to);
}

// A one-point stroke, which Polyline draws as a disc of the stroke weight.
std::vector<SVec2> Dot(float x, float y) { return {{x, y}}; }

// The round bowl shared by a, b, d, g, o, p and q.
std::vector<SVec2> Bowl(float cx) { return Arc(cx, 5.5f, 2.1f, 2.5f, 0, 360); }

} // namespace

CStrokeFont::SGlyph CStrokeFont::Letter(char c) {
    switch (c) {
    case 'A':
        // One three-point stroke for the two sides and a two-point stroke for the bar at height
        // 5.3.
        return {5.4f, {{{0, 8}, {2.7f, 0}, {5.4f, 8}}, {{1, 5.3f}, {4.4f, 5.3f}}}};
    case 'B':
        return {4.8f,
                {{{0, 8}, {0, 0}, {2.6f, 0}},
                 Arc(2.6f, 2, 2, 2, -90, 90),
                 {{2.6f, 4}, {0, 4}, {2.8f, 4}},
                 Arc(2.8f, 6, 2, 2, -90, 90),
                 {{2.8f, 8}, {0, 8}}}};
    case 'C':
        // Running from -40 down to -320 degrees, the arc goes the long way through the top, left
        // and bottom, leaving the opening on the right.
        return {5.3f, {Arc(3, 4, 3, 4, -40, -320)}};
    case 'D':
        return {5.0f, {{{1.8f, 0}, {0, 0}, {0, 8}, {1.8f, 8}}, Arc(1.8f, 4, 3.2f, 4, -90, 90)}};
    case 'E':
        return {4.4f, {{{4.4f, 0}, {0, 0}, {0, 8}, {4.4f, 8}}, {{0, 4}, {3.6f, 4}}}};
    case 'F':
        return {4.2f, {{{4.2f, 0}, {0, 0}, {0, 8}}, {{0, 4}, {3.4f, 4}}}};
    case 'G':
        return {6.0f, {Arc(3, 4, 3, 4, -40, -360), {{6, 4}, {6, 4.4f}, {3.4f, 4.4f}}}};
    case 'H':
        return {5.0f, {{{0, 0}, {0, 8}}, {{5, 0}, {5, 8}}, {{0, 4}, {5, 4}}}};
    case 'I':
        return {2.4f, {{{1.2f, 0}, {1.2f, 8}}, {{0, 0}, {2.4f, 0}}, {{0, 8}, {2.4f, 8}}}};
    case 'J':
        return {4.0f, {{{4, 0}, {4, 5.8f}}, Arc(2, 5.8f, 2, 2.2f, 0, 160)}};
    case 'K':
        return {4.8f, {{{0, 0}, {0, 8}}, {{4.8f, 0}, {0, 5.2f}}, {{1.7f, 3.4f}, {4.8f, 8}}}};
    case 'L':
        return {4.2f, {{{0, 0}, {0, 8}, {4.2f, 8}}}};
    case 'M':
        // One continuous stroke: up the left side, down to the vertex at 5.2, up again and down
        // the right.
        return {6.2f, {{{0, 8}, {0, 0}, {3.1f, 5.2f}, {6.2f, 0}, {6.2f, 8}}}};
    case 'N':
        return {5.0f, {{{0, 8}, {0, 0}, {5, 8}, {5, 0}}}};
    case 'O':
        return {6.0f, {Arc(3, 4, 3, 4, 0, 360)}};
    case 'P':
        return {4.6f,
                {{{0, 8}, {0, 0}, {2.4f, 0}},
                 Arc(2.4f, 2.2f, 2.2f, 2.2f, -90, 90),
                 {{2.4f, 4.4f}, {0, 4.4f}}}};
    case 'Q':
        return {6.0f, {Arc(3, 4, 3, 4, 0, 360), {{3.6f, 5.6f}, {6.2f, 8.6f}}}};
    case 'R':
        return {4.8f,
                {{{0, 8}, {0, 0}, {2.4f, 0}},
                 Arc(2.4f, 2.2f, 2.2f, 2.2f, -90, 90),
                 {{2.4f, 4.4f}, {0, 4.4f}},
                 {{2.2f, 4.4f}, {4.8f, 8}}}};
    case 'S':
        // Two stacked arcs meeting at (2.3, 4). The upper, centred at y 2, ends at -270 degrees,
        // its lowest point. The lower, centred at y 6, starts at -90, its highest point, and
        // sweeps right and round to 150.
        return {4.6f, {Arc(2.3f, 2, 2.3f, 2, -30, -270), Arc(2.3f, 6, 2.3f, 2, -90, 150)}};
    case 'T':
        return {5.2f, {{{0, 0}, {5.2f, 0}}, {{2.6f, 0}, {2.6f, 8}}}};
    case 'U':
        // From 180 down to 0 the arc passes through 90, the bottom, joining the two uprights at y
        // 5.5.
        return {5.0f,
                {{{0, 0}, {0, 5.5f}}, Arc(2.5f, 5.5f, 2.5f, 2.5f, 180, 0), {{5, 5.5f}, {5, 0}}}};
    case 'V':
        return {5.4f, {{{0, 0}, {2.7f, 8}, {5.4f, 0}}}};
    case 'W':
        // The inner vertex rises only to y 2, so the middle peak is lower than the outer tops.
        return {7.0f, {{{0, 0}, {1.75f, 8}, {3.5f, 2}, {5.25f, 8}, {7, 0}}}};
    case 'X':
        return {5.0f, {{{0, 0}, {5, 8}}, {{5, 0}, {0, 8}}}};
    case 'Y':
        return {5.2f, {{{0, 0}, {2.6f, 4.2f}, {5.2f, 0}}, {{2.6f, 4.2f}, {2.6f, 8}}}};
    case 'Z':
        return {4.8f, {{{0, 0}, {4.8f, 0}, {0, 8}, {4.8f, 8}}}};
    default:
        return {};
    }
}

CStrokeFont::SGlyph CStrokeFont::SmallLetter(char c) {
    switch (c) {
    case 'a':
        return {4.2f, {Bowl(2.0f), {{4.1f, 3}, {4.1f, 8}}}};
    case 'b':
        return {4.2f, {{{0, 0}, {0, 8}}, Bowl(2.1f)}};
    case 'c':
        return {4.0f, {Arc(2.2f, 5.5f, 2.2f, 2.5f, -45, -315)}};
    case 'd':
        return {4.2f, {Bowl(2.1f), {{4.2f, 0}, {4.2f, 8}}}};
    case 'e':
        return {4.3f, {{{0.1f, 5.6f}, {4.3f, 5.6f}}, Arc(2.2f, 5.5f, 2.2f, 2.5f, 0, -315)}};
    case 'f':
        return {3.0f,
                {{{1, 8}, {1, 1.8f}},
                 Arc(2.5f, 1.8f, 1.5f, 1.6f, 180, 320),
                 {{0, 3.2f}, {2.8f, 3.2f}}}};
    case 'g':
        return {4.2f, {Bowl(2.1f), {{4.2f, 3}, {4.2f, 9}}, Arc(2.1f, 9, 2.1f, 1.8f, 0, 160)}};
    case 'h':
        return {4.0f, {{{0, 0}, {0, 8}}, Arc(2, 5.2f, 2, 2.2f, 180, 360), {{4, 5.2f}, {4, 8}}}};
    case 'i':
        // Narrow marks such as i, '.', ':' and '!' have width 0.2, with their stroke centred at x
        // 0.1.
        return {0.2f, {{{0.1f, 3}, {0.1f, 8}}, Dot(0.1f, 1.2f)}};
    case 'j':
        return {2.0f,
                {{{1.8f, 3}, {1.8f, 9.2f}}, Arc(0.6f, 9.2f, 1.2f, 1.6f, 0, 150), Dot(1.8f, 1.2f)}};
    case 'k':
        return {4.0f, {{{0, 0}, {0, 8}}, {{3.8f, 3}, {0, 6.2f}}, {{1.5f, 5}, {4, 8}}}};
    case 'l':
        return {1.6f, {{{0.3f, 0}, {0.3f, 6.8f}}, Arc(1.3f, 6.8f, 1, 1.2f, 180, 90)}};
    case 'm':
        return {6.4f,
                {{{0, 3}, {0, 8}},
                 Arc(1.6f, 5, 1.6f, 2, 180, 360),
                 {{3.2f, 5}, {3.2f, 8}},
                 Arc(4.8f, 5, 1.6f, 2, 180, 360),
                 {{6.4f, 5}, {6.4f, 8}}}};
    case 'n':
        return {4.0f, {{{0, 3}, {0, 8}}, Arc(2, 5.2f, 2, 2.2f, 180, 360), {{4, 5.2f}, {4, 8}}}};
    case 'o':
        return {4.4f, {Arc(2.2f, 5.5f, 2.2f, 2.5f, 0, 360)}};
    case 'p':
        // p and q descend to 11, the bottom of the grid.
        return {4.2f, {{{0, 3}, {0, 11}}, Bowl(2.1f)}};
    case 'q':
        return {4.2f, {Bowl(2.1f), {{4.2f, 3}, {4.2f, 11}}}};
    case 'r':
        return {3.0f, {{{0, 3}, {0, 8}}, Arc(2.4f, 5.4f, 2.4f, 2.4f, 180, 290)}};
    case 's':
        return {
            3.8f,
            {Arc(1.9f, 4.25f, 1.9f, 1.25f, -30, -270), Arc(1.9f, 6.75f, 1.9f, 1.25f, -90, 150)}};
    case 't':
        return {
            3.0f,
            {{{1, 0.8f}, {1, 6.8f}}, Arc(2.2f, 6.8f, 1.2f, 1.2f, 180, 90), {{0, 3}, {2.8f, 3}}}};
    case 'u':
        return {4.0f, {{{0, 3}, {0, 5.8f}}, Arc(2, 5.8f, 2, 2.2f, 180, 0), {{4, 3}, {4, 8}}}};
    case 'v':
        return {4.4f, {{{0, 3}, {2.2f, 8}, {4.4f, 3}}}};
    case 'w':
        return {6.0f, {{{0, 3}, {1.5f, 8}, {3, 4}, {4.5f, 8}, {6, 3}}}};
    case 'x':
        return {4.0f, {{{0, 3}, {4, 8}}, {{4, 3}, {0, 8}}}};
    case 'y':
        // The right stroke runs on below the baseline and bends to (0.6, 11) for the tail.
        return {4.4f, {{{0, 3}, {2.3f, 8}}, {{4.4f, 3}, {1.6f, 10.4f}, {0.6f, 11}}}};
    case 'z':
        return {4.0f, {{{0, 3}, {4, 3}, {0, 8}, {4, 8}}}};
    default:
        return {};
    }
}

CStrokeFont::SGlyph CStrokeFont::Sign(char c) {
    switch (c) {
    case '0':
        return {4.4f, {Arc(2.2f, 4, 2.2f, 4, 0, 360)}};
    case '1':
        return {3.8f, {{{0.8f, 1.5f}, {2.2f, 0}, {2.2f, 8}}, {{0.6f, 8}, {3.8f, 8}}}};
    case '2':
        // The diagonal starts at the arc's end at 20 degrees: 2.2 + 2.2·cos 20° ≈ 4.27 and 2.4 +
        // 2.4·sin 20° ≈ 3.22, so the two strokes join.
        return {4.4f, {Arc(2.2f, 2.4f, 2.2f, 2.4f, -160, 20), {{4.27f, 3.22f}, {0, 8}, {4.4f, 8}}}};
    case '3':
        return {4.4f, {Arc(2.1f, 2, 2.1f, 2, -160, 90), Arc(2.1f, 6, 2.3f, 2, -90, 160)}};
    case '4':
        return {4.6f, {{{3.4f, 8}, {3.4f, 0}, {0, 5.6f}, {4.6f, 5.6f}}}};
    case '5':
        return {4.4f,
                {{{4.2f, 0}, {0.6f, 0}, {0.3f, 3.6f}}, Arc(2.1f, 5.5f, 2.3f, 2.5f, -140, 150)}};
    case '6':
        // The wide second arc starts on the bowl's left at (0.2, 5.5) and curls up to about (2.96,
        // 0.33), forming the stem.
        return {4.4f, {Arc(2.2f, 5.5f, 2.2f, 2.5f, 0, 360), Arc(4.4f, 5.5f, 4.2f, 5.5f, 180, 250)}};
    case '7':
        return {4.4f, {{{0, 0}, {4.4f, 0}, {1.6f, 8}}}};
    case '8':
        return {4.4f, {Arc(2.2f, 2, 1.9f, 2, 0, 360), Arc(2.2f, 6, 2.2f, 2, 0, 360)}};
    case '9':
        // The tail leaves the bowl's right side at (4.4, 2.5), the arc's start at 0 degrees.
        return {4.4f, {Arc(2.2f, 2.5f, 2.2f, 2.5f, 0, 360), {{4.4f, 2.5f}, {3.6f, 8}}}};
    case ' ':
        return {0.8f, {}};
    case ':':
        return {0.2f, {Dot(0.1f, 4), Dot(0.1f, 7.6f)}};
    case '/':
        // Runs a little past the grid, from 8.6 up to -0.6, so it reaches below the baseline and
        // above the caps.
        return {3.4f, {{{0, 8.6f}, {3.4f, -0.6f}}}};
    case '!':
        return {0.2f, {{{0.1f, 0}, {0.1f, 5.4f}}, Dot(0.1f, 7.8f)}};
    case '?':
        return {4.0f, {Arc(2, 2, 2, 2, -160, 90), {{2, 4}, {2, 5.4f}}, Dot(2, 7.8f)}};
    case '.':
        return {0.2f, {Dot(0.1f, 7.8f)}};
    case ',':
        return {0.8f, {{{0.6f, 7.8f}, {0, 9.4f}}}};
    case '-':
        return {3.0f, {{{0, 5}, {3, 5}}}};
    case '\'':
        return {0.2f, {{{0.1f, 0}, {0.1f, 2}}}};
    default:
        return {};
    }
}

// Dispatch by ASCII letter range; digits, punctuation and everything else go to Sign.
CStrokeFont::SGlyph CStrokeFont::Glyph(char c) {
    if (c >= 'A' && c <= 'Z') {
        return Letter(c);
    }
    if (c >= 'a' && c <= 'z') {
        return SmallLetter(c);
    }
    return Sign(c);
}

float CStrokeFont::Measure(const std::string &text, float capHeight) {
    float units = 0;
    for (char c : text) {
        units += Glyph(c).width + kGap;
    }
    // Empty text gives 0; otherwise the trailing gap is taken off. For "Hi" at capHeight 16: (5.0
    // + 1.8 + 0.2 + 1.8 − 1.8) × 2 = 14. Only stroke centre lines count, so weight and slant make
    // the drawn text reach beyond this width.
    return text.empty() ? 0.0f : (units - kGap) * capHeight / 8.0f;
}

CShape CStrokeFont::Shape(const std::string &text, SVec2 origin, float capHeight, float weight,
                          float slant) {
    const float s = capHeight / 8.0f;
    std::vector<CShape> strokes;
    float pen = 0;
    for (char c : text) {
        const SGlyph g = Glyph(c);
        for (const std::vector<SVec2> &stroke : g.strokes) {
            std::vector<SVec2> placed;
            for (SVec2 p : stroke) {
                // Grid y 8 maps to origin.y, so the baseline lies there and the cap top at
                // origin.y − capHeight. Slant shifts each point right by slant times its height
                // above the baseline, so the baseline stays put: with slant 0.2, the cap top moves
                // 1.6 grid units.
                placed.push_back(
                    {origin.x + (pen + p.x + slant * (8 - p.y)) * s, origin.y + (p.y - 8) * s});
            }
            // weight is a radius in grid units scaled with the text, so each stroke is 2·weight·s
            // wide.
            strokes.push_back(CShape::Polyline(std::move(placed), weight * s));
        }
        pen += g.width + kGap;
    }
    // With no strokes (empty text, only spaces or only unknown characters), a circle of radius -1
    // is returned. Its distance is at least 1 everywhere, so nothing is filled, and UnionAll is
    // never handed an empty list.
    if (strokes.empty()) {
        return CShape::Circle(origin, -1.0f);
    }
    return CShape::UnionAll(std::move(strokes));
}

float CStrokeFont::Draw(CCanvas &canvas, const std::string &text, float x, float baseline,
                        const STextStyle &style, bool centred) {
    const float width = Measure(text, style.capHeight);
    const float left = centred ? x - width / 2 : x;
    const CShape shape = Shape(text, {left, baseline}, style.capHeight, style.weight, style.slant);
    // The outline is the fill grown by outlineWidth, and the shadow is drawn from the same grown
    // shape.
    const CShape outer = shape.Grown(style.outlineWidth);
    // Painted in order: shadow, then outline, then fill, each over the last.
    if (style.shadow.a > 0) {
        canvas.FillSoft(outer.Moved(style.shadowOffset), style.shadow,
                        std::max(style.shadowSoftness, 0.01f));
    }
    if (style.outlineWidth > 0) {
        canvas.Fill(outer, style.outline);
    }
    const float top = baseline - style.capHeight;
    // t is 0 at the cap top and 1 at the baseline, clamped, so descenders take the same colour as
    // the baseline.
    canvas.Fill(shape, [&style, top](SVec2 p) {
        const float t = std::clamp((p.y - top) / style.capHeight, 0.0f, 1.0f);
        return Mix(style.top, style.bottom, t);
    });
    return width;
}
