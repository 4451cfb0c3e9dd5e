// What one second of a busy mix costs the audio thread: both tunes looped,
// and seven effects of three plays each, one restarted every frame as the
// damage sound is while the hero stands among enemies, so that its starts
// keep taking over playing voices. At the mixer's own rate the device is fed
// by the mixer alone, at 48 kHz through the resampler as well. The time per
// second of sound is the mixer's share of one core.
#include "platform/audio/Mixer.h"
#include "platform/audio/StreamResampler.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace {

constexpr int kTunes = 2;
constexpr int kEffects = 7;
constexpr int kFramesPerSecond = 60;

// A stereo sound of seconds seconds: a tone with a slow beat, so that no two
// sounds sum in step.
std::vector<std::int16_t> Tone(double seconds, double hz) {
    const auto frames = static_cast<std::size_t>(seconds * plat::CMixer::kRate);
    std::vector<std::int16_t> samples(2 * frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / plat::CMixer::kRate;
        const double value = 6000.0 * std::sin(2.0 * std::numbers::pi * hz * t) *
                             (0.75 + 0.25 * std::sin(2.0 * std::numbers::pi * 3.0 * t));
        samples[2 * i] = static_cast<std::int16_t>(std::lround(value));
        samples[2 * i + 1] = static_cast<std::int16_t>(std::lround(-value));
    }
    return samples;
}

class CBusyMix {
public:
    CBusyMix() : mMixer(2) {
        for (int i = 0; i < kTunes + kEffects; ++i) {
            const bool tune = i < kTunes;
            mSounds.push_back(Tone(tune ? 8.0 : 0.6, 110.0 * (i + 1)));
            mMixer.Attach(i, mSounds.back().data(), mSounds.back().size() / 2, 3);
            if (tune) {
                mMixer.Start(i, true, true);
            }
        }
    }

    // The game's starts for one frame.
    void Frame() {
        ++mFrame;
        mMixer.Start(kTunes, false, true);
        const int other = kTunes + 1 + mFrame % (kEffects - 1);
        if (mFrame % 10 == 0) {
            mMixer.Start(other, false, true);
        }
    }

    plat::CMixer &Mixer() { return mMixer; }

private:
    std::vector<std::vector<std::int16_t>> mSounds;
    plat::CMixer mMixer;
    int mFrame = 0;
};

void BM_MixOneSecond(benchmark::State &state) {
    const long rate = state.range(0);
    CBusyMix mix;
    plat::CStreamResampler resampler(2, plat::CMixer::kRate, rate);
    const auto perFrame = static_cast<std::size_t>(rate / kFramesPerSecond);
    std::vector<std::int16_t> out(2 * perFrame);
    for (auto _ : state) {
        for (int frame = 0; frame < kFramesPerSecond; ++frame) {
            mix.Frame();
            if (rate == plat::CMixer::kRate) {
                mix.Mixer().Mix(out.data(), perFrame);
            } else {
                resampler.Fill(mix.Mixer(), out.data(), perFrame);
            }
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetLabel("one second of sound per iteration");
}
BENCHMARK(BM_MixOneSecond)->Arg(plat::CMixer::kRate)->Arg(48000)->Unit(benchmark::kMillisecond);

} // namespace
