#pragma once

#include "CRandom.h"

#include <vector>

// Smooth value noise that repeats every `periodX` x `periodY` units, summed
// over octaves; each octave's cell divides the period, so the sum tiles too.
class CTileNoise {
public:
    CTileNoise(int periodX, int periodY, int cell, int octaves, CRandom &random);

    // Roughly in [-1, 1].
    float At(float x, float y) const;

private:
    struct SOctave {
        int cols;
        int rows;
        float cell;
        std::vector<float> values;
    };
    static float Sample(const SOctave &o, float x, float y);

    std::vector<SOctave> mOctaves;
};
