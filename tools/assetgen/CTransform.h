#pragma once

#include "SVec2.h"

#include <cmath>

// A similarity transform (uniform scale, rotation, mirror, move) from a
// drawing's own coordinates to picture pixels. Only similarities keep a
// distance field a distance field, which the anti-aliasing relies on.
class CTransform {
public:
    static CTransform Identity() { return {}; }
    static CTransform Move(SVec2 d) { return Make(1, 0, d, false); }
    static CTransform Scale(float s) { return Make(s, 0, {}, false); }
    static CTransform Rotate(float radians) { return Make(1, radians, {}, false); }
    // Mirrors left to right about the vertical line x = axis.
    static CTransform MirrorX(float axis) {
        CTransform t = Make(1, 0, {}, true);
        t.mTx = 2 * axis;
        return t;
    }
    // Places a drawing: scales and turns it about its own origin, then moves
    // that origin to `at`.
    static CTransform Place(SVec2 at, float scale, float radians = 0, bool mirror = false) {
        return Make(scale, radians, at, mirror);
    }

    SVec2 Apply(SVec2 p) const { return {mA * p.x + mC * p.y + mTx, mB * p.x + mD * p.y + mTy}; }
    SVec2 Invert(SVec2 q) const {
        const float x = q.x - mTx;
        const float y = q.y - mTy;
        const float det = mA * mD - mB * mC;
        return {(mD * x - mC * y) / det, (-mB * x + mA * y) / det};
    }
    float ScaleFactor() const { return std::sqrt(std::fabs(mA * mD - mB * mC)); }

    // This transform applied after `inner`.
    CTransform Then(const CTransform &inner) const {
        CTransform t;
        t.mA = mA * inner.mA + mC * inner.mB;
        t.mB = mB * inner.mA + mD * inner.mB;
        t.mC = mA * inner.mC + mC * inner.mD;
        t.mD = mB * inner.mC + mD * inner.mD;
        t.mTx = mA * inner.mTx + mC * inner.mTy + mTx;
        t.mTy = mB * inner.mTx + mD * inner.mTy + mTy;
        return t;
    }

private:
    static CTransform Make(float s, float radians, SVec2 at, bool mirror) {
        CTransform t;
        const float c = std::cos(radians) * s;
        const float n = std::sin(radians) * s;
        const float m = mirror ? -1.0f : 1.0f;
        t.mA = c * m;
        t.mB = n * m;
        t.mC = -n;
        t.mD = c;
        t.mTx = at.x;
        t.mTy = at.y;
        return t;
    }

    float mA = 1, mB = 0, mC = 0, mD = 1, mTx = 0, mTy = 0;
};
