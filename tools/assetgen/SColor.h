#pragma once

#include <algorithm>

// A colour with straight (not premultiplied) alpha, each channel 0..1.
struct SColor {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;
};

inline SColor Rgb(int r, int g, int b, float a = 1.0f) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a};
}

inline SColor Mix(SColor p, SColor q, float t) {
    return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t,
            p.a + (q.a - p.a) * t};
}

// Scales brightness: below 1 darkens, above 1 lightens towards white.
inline SColor Shade(SColor c, float k) {
    if (k <= 1.0f) {
        return {c.r * k, c.g * k, c.b * k, c.a};
    }
    const float t = std::min(k - 1.0f, 1.0f);
    return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

inline SColor WithAlpha(SColor c, float a) { return {c.r, c.g, c.b, a}; }
