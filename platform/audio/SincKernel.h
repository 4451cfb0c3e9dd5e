// The interpolation filter behind every rate conversion of the sound layer:
// a windowed sinc, band-limited to the lower of the two rates.
#pragma once

#include <vector>

namespace plat {

class CSincKernel {
public:
    // Both rates positive. Allocates the taps; all else is read-only.
    CSincKernel(long fromRate, long toRate);

    // Output frame j lies at input position j * fromRate / toRate: whole frame
    // base, plus remainder / toRate of the way to the next (0 <= remainder <
    // toRate). Returns the taps to apply to the 2 * Half() input frames from
    // base - Half() + 1 on; base may move on by one when the position rounds
    // to the next frame.
    const float *Taps(long long remainder, long long &base) const;
    long Half() const { return mHalf; }

private:
    void FillRow(long phase, double cutoff);

    long mToRate;
    long mPhases = 1;
    long mHalf = 1;
    std::vector<float> mTaps;
};

} // namespace plat
