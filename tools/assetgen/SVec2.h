#pragma once

#include <cmath>

// A point or direction in picture space: x to the right, y downward.
struct SVec2 {
    float x = 0.0f;
    float y = 0.0f;
};

inline SVec2 operator+(SVec2 a, SVec2 b) { return {a.x + b.x, a.y + b.y}; }
inline SVec2 operator-(SVec2 a, SVec2 b) { return {a.x - b.x, a.y - b.y}; }
inline SVec2 operator*(SVec2 a, float s) { return {a.x * s, a.y * s}; }
inline float Dot(SVec2 a, SVec2 b) { return a.x * b.x + a.y * b.y; }
inline float Length(SVec2 a) { return std::sqrt(Dot(a, a)); }
inline SVec2 Lerp(SVec2 a, SVec2 b, float t) { return a + (b - a) * t; }
