/*
 * Builds signed distance fields as closures over shape parameters, each paired with a bounding
 * rectangle. Primitives compute their distance directly. Combinators capture copies of the
 * operands' std::function fields and combine the values with min, max or a smooth blend. A
 * composed shape is therefore a tree of closures, evaluated from the top on each Distance call.
 * Bounds are derived alongside, and UnionAll uses them to skip parts far from the point.
 */
#include "CShape.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

// The projection t of p onto ab is clamped to [0, 1], so the segment's ends act as round caps, and
// a zero-length segment gives t = 0, the distance to a. For a (0,0), b (4,0) and p (6,3), t clamps
// from 1.5 to 1 and the distance is |(2,3)|, about 3.61.
float SegmentDistance(SVec2 p, SVec2 a, SVec2 b, float *along) {
    const SVec2 ab = b - a;
    const float len2 = Dot(ab, ab);
    const float t = len2 > 0 ? std::clamp(Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    if (along != nullptr) {
        *along = t;
    }
    return Length(p - (a + ab * t));
}

// Reads points[0], so points must not be empty.
SRect PointsBounds(const std::vector<SVec2> &points) {
    SRect r{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const SVec2 &p : points) {
        r = r.Joined({p.x, p.y, p.x, p.y});
    }
    return r;
}

} // namespace

CShape CShape::Circle(SVec2 centre, float radius) {
    return CShape([=](SVec2 p) { return Length(p - centre) - radius; },
                  SRect{centre.x, centre.y, centre.x, centre.y}.Grown(radius));
}

CShape CShape::Ellipse(SVec2 centre, float rx, float ry, float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const float reach = std::max(rx, ry);
    // The usual cheap estimate k0 (k0 - 1) / k1: exact on the curve and close
    // enough nearby for a one-pixel edge.
    return CShape(
        [=](SVec2 p) {
            const SVec2 d = p - centre;
            // Turns d by minus radians into the ellipse's own axes.
            const SVec2 q{c * d.x + s * d.y, -s * d.x + c * d.y};
            const float k0 = Length({q.x / rx, q.y / ry});
            const float k1 = Length({q.x / (rx * rx), q.y / (ry * ry)});
            // k1 is 0 only at the centre, where k0 is 0 too; returning minus the smaller radius
            // avoids 0/0 and gives a depth inside.
            if (k1 == 0) {
                return -std::min(rx, ry);
            }
            return k0 * (k0 - 1.0f) / k1;
        },
        SRect{centre.x, centre.y, centre.x, centre.y}.Grown(reach));
}

CShape CShape::Capsule(SVec2 a, SVec2 b, float ra, float rb) {
    SRect bounds = SRect{a.x, a.y, a.x, a.y}.Grown(ra).Joined(SRect{b.x, b.y, b.x, b.y}.Grown(rb));
    return CShape(
        [=](SVec2 p) {
            float t = 0;
            const float d = SegmentDistance(p, a, b, &t);
            // The radius is interpolated with the same t as the nearest point: with ra 2 and rb 4
            // the surface lies 3 units from the segment's midpoint.
            return d - (ra + (rb - ra) * t);
        },
        bounds);
}

CShape CShape::Box(SVec2 centre, SVec2 half, float round, float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const float reach = Length(half);
    return CShape(
        [=](SVec2 p) {
            const SVec2 d = p - centre;
            // fabs folds the box into one quadrant. Shrinking half by round, then subtracting
            // round at the end, rounds the corners while keeping the outer size at half.
            const SVec2 q{std::fabs(c * d.x + s * d.y) - half.x + round,
                          std::fabs(-s * d.x + c * d.y) - half.y + round};
            const SVec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
            // Outside, the length of the positive part is the distance to an edge or corner.
            // Inside, the larger, least negative component is the distance to the nearest edge.
            return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - round;
        },
        SRect{centre.x, centre.y, centre.x, centre.y}.Grown(reach));
}

CShape CShape::Polygon(std::vector<SVec2> points) {
    const SRect bounds = PointsBounds(points);
    return CShape(
        [pts = std::move(points)](SVec2 p) {
            float best = std::numeric_limits<float>::max();
            bool inside = false;
            // j trails i by one and starts at the last point, so the closing edge from last to
            // first is included.
            for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                best = std::min(best, SegmentDistance(p, pts[j], pts[i], nullptr));
                const SVec2 a = pts[j];
                const SVec2 b = pts[i];
                // Even-odd crossing test along a ray to the right of p. The half-open comparison
                // on y counts a vertex shared by two edges once. It also guarantees a.y differs
                // from b.y, so the division has a nonzero divisor.
                if ((a.y > p.y) != (b.y > p.y) &&
                    p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) {
                    inside = !inside;
                }
            }
            // The sign comes from crossing parity and the size from the nearest edge, so a
            // self-crossing outline fills by the even-odd rule.
            return inside ? -best : best;
        },
        bounds);
}

CShape CShape::Polyline(std::vector<SVec2> points, float radius) {
    const SRect bounds = PointsBounds(points).Grown(radius);
    return CShape(
        [pts = std::move(points), radius](SVec2 p) {
            float best = std::numeric_limits<float>::max();
            // A single point has no segments and is drawn as a disc of the given radius.
            if (pts.size() == 1) {
                return Length(p - pts[0]) - radius;
            }
            for (size_t i = 1; i < pts.size(); ++i) {
                best = std::min(best, SegmentDistance(p, pts[i - 1], pts[i], nullptr));
            }
            return best - radius;
        },
        bounds);
}

std::vector<SVec2> CShape::Arc(SVec2 centre, float rx, float ry, float from, float to) {
    // About one segment per 10 degrees, at least 2. From 0 to 360 that gives 37 segments and 38
    // points, the last repeating the first; from -40 to -320 it gives 29 steps, sweeping toward
    // lower angles.
    const int steps = std::max(2, static_cast<int>(std::fabs(to - from) / 10.0f) + 1);
    std::vector<SVec2> points;
    for (int i = 0; i <= steps; ++i) {
        const float deg = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
        const float rad = deg * std::numbers::pi_v<float> / 180.0f;
        points.push_back({centre.x + rx * std::cos(rad), centre.y + ry * std::sin(rad)});
    }
    return points;
}

CShape CShape::Union(const CShape &a, const CShape &b) {
    return CShape([fa = a.mField, fb = b.mField](SVec2 p) { return std::min(fa(p), fb(p)); },
                  a.mBounds.Joined(b.mBounds));
}

CShape CShape::UnionAll(std::vector<CShape> shapes) {
    // Reads front(), so shapes must not be empty.
    SRect bounds = shapes.front().mBounds;
    for (const CShape &s : shapes) {
        bounds = bounds.Joined(s.mBounds);
    }
    // Skips parts whose box is farther than the nearest edge found so far,
    // which keeps long lines of text quick. Inside a box nothing is known, so
    // the part is always asked.
    return CShape(
        [parts = std::move(shapes)](SVec2 p) {
            float best = std::numeric_limits<float>::max();
            for (const CShape &s : parts) {
                const float bound = s.mBounds.DistanceTo(p);
                if (bound == 0 || bound < best) {
                    best = std::min(best, s.mField(p));
                }
            }
            return best;
        },
        bounds);
}

CShape CShape::SmoothUnion(const CShape &a, const CShape &b, float k) {
    return CShape(
        [fa = a.mField, fb = b.mField, k](SVec2 p) {
            const float da = fa(p);
            const float db = fb(p);
            // Polynomial smooth minimum. h goes from 0 (take b) to 1 (take a) across the band
            // where the distances differ by less than k. The k·h·(1−h) term pulls the result below
            // both, by k/4 when da equals db, and the bounds grow by k to cover that bulge.
            const float h = std::clamp(0.5f + 0.5f * (db - da) / k, 0.0f, 1.0f);
            return db + (da - db) * h - k * h * (1.0f - h);
        },
        a.mBounds.Joined(b.mBounds).Grown(k));
}

CShape CShape::Intersect(const CShape &a, const CShape &b) {
    return CShape([fa = a.mField, fb = b.mField](SVec2 p) { return std::max(fa(p), fb(p)); },
                  a.mBounds.Cut(b.mBounds));
}

// max(a, −b) keeps points inside a and outside b; a's box is kept, since removing b cannot enlarge
// a.
CShape CShape::Minus(const CShape &a, const CShape &b) {
    return CShape([fa = a.mField, fb = b.mField](SVec2 p) { return std::max(fa(p), -fb(p)); },
                  a.mBounds);
}

// A negative d shrinks the shape; the box is then left as it is, since max(d, 0) is 0.
CShape CShape::Grown(float d) const {
    return CShape([f = mField, d](SVec2 p) { return f(p) - d; }, mBounds.Grown(std::max(d, 0.0f)));
}

CShape CShape::Moved(SVec2 d) const {
    // Sampling the field at p − d shows the shape moved by +d.
    return CShape([f = mField, d](SVec2 p) { return f(p - d); },
                  {mBounds.x0 + d.x, mBounds.y0 + d.y, mBounds.x1 + d.x, mBounds.y1 + d.y});
}
