#pragma once

#include "CCanvas.h"
#include "CShape.h"
#include "STextStyle.h"

#include <string>
#include <vector>

// The game's own lettering: each glyph is a few strokes on an 8-unit grid
// (capitals 0..8 with the baseline at 8, small letters from 3, descenders to
// 11), drawn as round-ended lines of any weight and size.
class CStrokeFont {
public:
    // Width in pixels of the text at the given capital height.
    static float Measure(const std::string &text, float capHeight);
    // The text as one shape, `origin` being the left end of its baseline.
    static CShape Shape(const std::string &text, SVec2 origin, float capHeight, float weight,
                        float slant);
    // Draws shadow, outline and fill; `x` is the centre of the line when
    // `centred`, else its left end; `baseline` its baseline. Returns its width.
    static float Draw(CCanvas &canvas, const std::string &text, float x, float baseline,
                      const STextStyle &style, bool centred);

private:
    struct SGlyph {
        float width = 0;
        std::vector<std::vector<SVec2>> strokes;
    };
    static SGlyph Glyph(char c);
    static SGlyph Letter(char c);
    static SGlyph SmallLetter(char c);
    static SGlyph Sign(char c);
};
