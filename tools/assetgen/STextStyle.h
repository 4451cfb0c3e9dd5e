#pragma once

#include "SColor.h"
#include "SVec2.h"

// How a line of lettering looks. Sizes are in pixels except `weight`, which is
// the stroke's half-width in glyph units (a capital is 8 units tall).
struct STextStyle {
    float capHeight = 16.0f;
    float weight = 0.6f;
    float slant = 0.0f;
    SColor top{1, 1, 1, 1};
    SColor bottom{1, 1, 1, 1};
    float outlineWidth = 0.0f;
    SColor outline{0, 0, 0, 1};
    SVec2 shadowOffset{0, 0};
    SColor shadow{0, 0, 0, 0};
    float shadowSoftness = 0.0f;
};
