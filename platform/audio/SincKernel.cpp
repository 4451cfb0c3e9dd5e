#include "platform/audio/SincKernel.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace plat {
namespace {

// 16 zero crossings either side: band-limited well past what a game's sound
// needs, and cheap enough for the audio thread.
constexpr double kZeroCrossings = 16.0;
constexpr double kKaiserBeta = 7.0;
// The passband ends a little short of the lower Nyquist frequency, so the
// filter's slope does not fold anything back.
constexpr double kPassband = 0.95;
// Every position between two input frames that the conversion can ask for
// has its own row of taps when the rates share a large common divisor (as
// 44100 and 48000 do); other rates take the nearest of this many rows.
constexpr long kMaxPhases = 1024;

double BesselI0(double x) {
    double sum = 1.0;
    double term = 1.0;
    for (int k = 1; k < 50 && term > sum * 1e-12; ++k) {
        term *= (x / (2.0 * k)) * (x / (2.0 * k));
        sum += term;
    }
    return sum;
}

} // namespace

CSincKernel::CSincKernel(long fromRate, long toRate) : mToRate(toRate) {
    mPhases = std::min(toRate / std::gcd(fromRate, toRate), kMaxPhases);
    const double cutoff = kPassband * std::min(1.0, static_cast<double>(toRate) / fromRate);
    mHalf = static_cast<long>(std::ceil(kZeroCrossings / cutoff));
    mTaps.resize(static_cast<std::size_t>(mPhases * 2 * mHalf));
    for (long phase = 0; phase < mPhases; ++phase) {
        FillRow(phase, cutoff);
    }
}

const float *CSincKernel::Taps(long long remainder, long long &base) const {
    long long phase = (remainder * mPhases + mToRate / 2) / mToRate;
    if (phase == mPhases) {
        phase = 0;
        ++base;
    }
    return &mTaps[static_cast<std::size_t>(phase * 2 * mHalf)];
}

void CSincKernel::FillRow(long phase, double cutoff) {
    float *row = &mTaps[static_cast<std::size_t>(phase * 2 * mHalf)];
    const double offset = static_cast<double>(phase) / static_cast<double>(mPhases);
    const double edge = static_cast<double>(mHalf);
    double sum = 0.0;
    for (long i = 0; i < 2 * mHalf; ++i) {
        const double t = offset + static_cast<double>(mHalf - 1 - i);
        const double x = std::numbers::pi * cutoff * t;
        const double sinc = x == 0.0 ? 1.0 : std::sin(x) / x;
        const double ratio = std::min(1.0, std::fabs(t) / edge);
        const double window =
            BesselI0(kKaiserBeta * std::sqrt(1.0 - ratio * ratio)) / BesselI0(kKaiserBeta);
        row[i] = static_cast<float>(sinc * window);
        sum += sinc * window;
    }
    // Each row passes a steady level unchanged, so the phases cannot ripple
    // the sound.
    for (long i = 0; i < 2 * mHalf; ++i) {
        row[i] = static_cast<float>(row[i] / sum);
    }
}

} // namespace plat
