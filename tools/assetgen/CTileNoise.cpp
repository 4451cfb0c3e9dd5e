/*
 * Builds octaves of random lattice values, each with half the previous cell, and samples each one
 * with wrapped smoothstep interpolation. An octave has periodX / cell by periodY / cell lattice
 * points, and indices wrap modulo those counts. At weights each octave half as much as the one
 * before it and divides by the total weight.
 */
#include "CTileNoise.h"

#include <cmath>

CTileNoise::CTileNoise(int periodX, int periodY, int cell, int octaves, CRandom &random) {
    // Stops once cell falls below 1: cell 16 with 8 octaves gives 16, 8, 4, 2 and 1, only five
    // octaves.
    for (int i = 0; i < octaves && cell >= 1; ++i, cell /= 2) {
        SOctave o{periodX / cell, periodY / cell, static_cast<float>(cell), {}};
        o.values.resize(static_cast<size_t>(o.cols) * o.rows);
        for (float &v : o.values) {
            v = random.Range(-1.0f, 1.0f);
        }
        mOctaves.push_back(std::move(o));
    }
}

float CTileNoise::Sample(const SOctave &o, float x, float y) {
    const float gx = x / o.cell;
    const float gy = y / o.cell;
    const float fx = std::floor(gx);
    const float fy = std::floor(gy);
    float tx = gx - fx;
    float ty = gy - fy;
    // Smoothstep eases the blend so the slope is zero at lattice points.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    auto wrap = [](int v, int n) { return ((v % n) + n) % n; };
    const int x0 = wrap(static_cast<int>(fx), o.cols);
    const int y0 = wrap(static_cast<int>(fy), o.rows);
    const int x1 = (x0 + 1) % o.cols;
    const int y1 = (y0 + 1) % o.rows;
    auto v = [&](int cx, int cy) { return o.values[static_cast<size_t>(cy) * o.cols + cx]; };
    const float top = v(x0, y0) + (v(x1, y0) - v(x0, y0)) * tx;
    const float bottom = v(x0, y1) + (v(x1, y1) - v(x0, y1)) * tx;
    return top + (bottom - top) * ty;
}

float CTileNoise::At(float x, float y) const {
    float sum = 0;
    float weight = 1;
    float total = 0;
    for (const SOctave &o : mOctaves) {
        sum += Sample(o, x, y) * weight;
        total += weight;
        weight *= 0.5f;
    }
    return total > 0 ? sum / total : 0.0f;
}
