#pragma once

#include "SVec2.h"

#include <algorithm>

// An axis-aligned box, used to limit the pixels a shape can touch.
struct SRect {
    float x0 = 0.0f;
    float y0 = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;

    SRect Grown(float d) const { return {x0 - d, y0 - d, x1 + d, y1 + d}; }
    SRect Joined(const SRect &o) const {
        return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
    SRect Cut(const SRect &o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    // Distance from p to the box, 0 inside: a lower bound for any shape in it.
    float DistanceTo(SVec2 p) const {
        const float dx = std::max({x0 - p.x, 0.0f, p.x - x1});
        const float dy = std::max({y0 - p.y, 0.0f, p.y - y1});
        return std::sqrt(dx * dx + dy * dy);
    }
};
