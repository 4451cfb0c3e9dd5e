#pragma once

#include "SRect.h"
#include "SVec2.h"

#include <functional>
#include <vector>

// A filled region given by its signed distance: negative inside, positive
// outside, in the drawing's own units. Distances make anti-aliased edges,
// outlines (grow the shape) and soft glows cheap.
class CShape {
public:
    using Field = std::function<float(SVec2)>;

    CShape(Field field, SRect bounds) : mField(std::move(field)), mBounds(bounds) {}

    static CShape Circle(SVec2 centre, float radius);
    static CShape Ellipse(SVec2 centre, float rx, float ry, float radians = 0);
    // A segment with round ends, its radius going from ra at a to rb at b.
    static CShape Capsule(SVec2 a, SVec2 b, float ra, float rb);
    static CShape Capsule(SVec2 a, SVec2 b, float r) { return Capsule(a, b, r, r); }
    static CShape Box(SVec2 centre, SVec2 half, float round = 0, float radians = 0);
    static CShape Polygon(std::vector<SVec2> points);
    // A stroked open line through the points.
    static CShape Polyline(std::vector<SVec2> points, float radius);
    // Points along an elliptic arc; angles in degrees, 0 to the right, 90 down.
    static std::vector<SVec2> Arc(SVec2 centre, float rx, float ry, float from, float to);

    static CShape Union(const CShape &a, const CShape &b);
    static CShape UnionAll(std::vector<CShape> shapes);
    static CShape SmoothUnion(const CShape &a, const CShape &b, float k);
    static CShape Intersect(const CShape &a, const CShape &b);
    static CShape Minus(const CShape &a, const CShape &b);

    CShape Grown(float d) const;
    CShape Moved(SVec2 d) const;

    float Distance(SVec2 p) const { return mField(p); }
    const SRect &Bounds() const { return mBounds; }

private:
    Field mField;
    SRect mBounds;
};
