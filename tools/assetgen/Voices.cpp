/*
 * Synthesizes instrument and drum notes. Each public function hands CAudioBuffer::AddVoice a start
 * time, a duration, gain, pan and a lambda that returns one sample for time t. Most melodic voices
 * build their tone with Partials, a sum of harmonics, and shape its loudness with Envelope. Voices
 * whose pitch moves keep a running phase in a mutable lambda, adding hz / kRate on each call, so
 * their pitch is right only if the lambda is called once per sample in time order.
 */
#include "Voices.h"

#include "CRandom.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace voice {

namespace {

// One full cycle in radians. Partials and the voices multiply it by a phase counted in cycles.
constexpr double kTau = 2 * std::numbers::pi;
// Harmonics above this are left out: nothing folds back below Nyquist.
constexpr double kTop = 16000.0;

// Rises over `attack`, holds, and falls over `release` after `held` seconds.
float Envelope(double t, double attack, double held, double release) {
    // `held` is the absolute time at which the release begins, not a hold duration. For example,
    // Harp passes attack 0.004, held length+1.2 and release 0.4; with length 0.5, at t=1.9 this
    // returns 1-0.2/0.4 = 0.5.
    if (t < attack) {
        return static_cast<float>(t / attack);
    }
    if (t < held) {
        return 1.0f;
    }
    return static_cast<float>(std::max(0.0, 1.0 - (t - held) / release));
}

// A sum of harmonics with the given amplitudes, each fading at its own rate.
float Partials(double phase, double hz, const float *amps, const float *decays, int count,
               double t) {
    float sum = 0;
    for (int k = 0; k < count; ++k) {
        // The loop stops at the first harmonic above kTop, so every later entry is skipped too. At
        // 1000 Hz, only harmonics 1 to 16 of Pulse's 24 are kept.
        if (hz * (k + 1) > kTop) {
            break;
        }
        // A null `decays` means no fading. Otherwise both arrays need at least `count` entries.
        const float fade = decays == nullptr ? 1.0f : static_cast<float>(std::exp(-decays[k] * t));
        sum += amps[k] * fade * static_cast<float>(std::sin(kTau * (k + 1) * phase));
    }
    return sum;
}

} // namespace

float Hz(int midiNote) {
    // MIDI note 69 is 440 Hz, and each 12 notes doubles the pitch, so note 57 gives 220 Hz.
    return 440.0f * std::pow(2.0f, static_cast<float>(midiNote - 69) / 12.0f);
}

void Harp(CAudioBuffer &out, const SNote &n) {
    static const float amps[] = {1.0f, 0.45f, 0.25f, 0.12f, 0.07f, 0.04f};
    static const float decays[] = {2.2f, 3.5f, 5.0f, 7.0f, 9.0f, 12.0f};
    const double hz = n.hz;
    // The voice lasts length+1.6 seconds, which is exactly where the envelope below finishes: it
    // holds to length+1.2, then releases over 0.4.
    out.AddVoice(n.start, n.length + 1.6, n.gain, n.pan, [=](double t) {
        const float tail = Envelope(t, 0.004, n.length + 1.2, 0.4);
        return Partials(hz * t, hz, amps, decays, 6, t) * tail;
    });
}

void Bell(CAudioBuffer &out, const SNote &n) {
    out.AddVoice(n.start, n.length + 1.5, n.gain, n.pan, [=](double t) {
        const double hz = n.hz;
        const float tail = Envelope(t, 0.003, n.length + 1.1, 0.4);
        // The partials at 2.756 and 5.404 times the pitch are not whole multiples, which gives the
        // bell its clang. These partials bypass Partials, so kTop does not cap them.
        const float body = static_cast<float>(std::sin(kTau * hz * t) * std::exp(-2.5 * t));
        const float ring =
            static_cast<float>(0.35 * std::sin(kTau * hz * 2.756 * t) * std::exp(-5.0 * t));
        const float ping =
            static_cast<float>(0.15 * std::sin(kTau * hz * 5.404 * t) * std::exp(-9.0 * t));
        return (body + ring + ping) * tail;
    });
}

void Flute(CAudioBuffer &out, const SNote &n) {
    static const float amps[] = {1.0f, 0.18f, 0.08f, 0.03f};
    double phase = 0;
    out.AddVoice(n.start, n.length + 0.25, n.gain, n.pan, [=](double t) mutable {
        // A 0.4% vibrato at 5 Hz begins only after 0.2 s, so the attack stays steady.
        const double wobble = t > 0.2 ? 0.004 * std::sin(kTau * 5.0 * t) : 0.0;
        phase += n.hz * (1 + wobble) / CAudioBuffer::kRate;
        const float env = Envelope(t, 0.06, n.length, 0.2);
        // Starts at full level and settles to 0.85 of it, giving the note a breathy onset.
        const float breath = static_cast<float>(0.85 + 0.15 * std::exp(-6 * t));
        return Partials(phase, n.hz, amps, nullptr, 4, t) * env * breath;
    });
}

void Pad(CAudioBuffer &out, const SNote &n) {
    static const float amps[] = {1.0f, 0.4f, 0.22f, 0.12f, 0.07f, 0.04f};
    // Three copies are detuned by -0.35%, 0 and +0.35%. Each is panned 0.5 apart, clamped to the
    // stereo range, and plays at a third of the gain so the sum matches one note.
    for (int v = -1; v <= 1; ++v) {
        const double hz = n.hz * (1 + 0.0035 * v);
        out.AddVoice(n.start, n.length + 0.9, n.gain / 3,
                     std::clamp(n.pan + 0.5f * static_cast<float>(v), -1.0f, 1.0f), [=](double t) {
                         const float env = Envelope(t, 0.45, n.length, 0.8);
                         // Phase offsets of 0, 0.3 and 0.6 cycles stop the three copies from
                         // starting in step.
                         return Partials(hz * t + 0.3 * (v + 1), hz, amps, nullptr, 6, t) * env;
                     });
    }
}

void SoftBass(CAudioBuffer &out, const SNote &n) {
    out.AddVoice(n.start, n.length + 0.2, n.gain, n.pan, [=](double t) {
        const float env =
            Envelope(t, 0.015, n.length, 0.15) * static_cast<float>(0.7 + 0.3 * std::exp(-3 * t));
        const double p = kTau * n.hz * t;
        return static_cast<float>(std::sin(p) + 0.25 * std::sin(2 * p) + 0.08 * std::sin(3 * p)) *
               env;
    });
}

void Pulse(CAudioBuffer &out, const SNote &n, float duty) {
    float amps[24];
    // With duty 0.5, every even harmonic gets sin(pi * even) = 0, which leaves a square wave.
    for (int k = 0; k < 24; ++k) {
        // A pulse wave's harmonic k has the size sin(pi k duty) / k.
        amps[k] = static_cast<float>(std::sin(std::numbers::pi * (k + 1) * duty) / (k + 1)) * 0.8f;
    }
    double phase = 0;
    // `[=]` copies the local `amps` array into the lambda, so it outlives this call.
    out.AddVoice(n.start, n.length + 0.1, n.gain, n.pan, [=](double t) mutable {
        const double wobble = t > 0.15 ? 0.005 * std::sin(kTau * 6.0 * t) : 0.0;
        phase += n.hz * (1 + wobble) / CAudioBuffer::kRate;
        const float env =
            Envelope(t, 0.005, n.length, 0.06) * static_cast<float>(0.75 + 0.25 * std::exp(-8 * t));
        return Partials(phase, n.hz, amps, nullptr, 24, t) * env;
    });
}

void PluckBass(CAudioBuffer &out, const SNote &n) {
    // The even harmonics are zero, so only the odd harmonics sound, giving a hollow tone.
    static const float amps[] = {1.0f, 0.0f, 0.11f, 0.0f, 0.04f, 0.0f, 0.02f};
    static const float decays[] = {3.0f, 4.0f, 6.0f, 8.0f, 10.0f, 12.0f, 14.0f};
    out.AddVoice(n.start, n.length + 0.08, n.gain, n.pan, [=](double t) {
        const float env = Envelope(t, 0.004, n.length, 0.06);
        return Partials(n.hz * t, n.hz, amps, decays, 7, t) * env;
    });
}

void Stab(CAudioBuffer &out, const SNote &n) {
    static const float amps[] = {1.0f, 0.5f, 0.33f, 0.25f, 0.2f, 0.16f, 0.12f, 0.1f};
    // The higher harmonics fade faster, so the stab darkens quickly after it is struck.
    static const float decays[] = {6, 8, 10, 12, 14, 16, 18, 20};
    out.AddVoice(n.start, n.length + 0.1, n.gain, n.pan, [=](double t) {
        const float env = Envelope(t, 0.004, n.length, 0.08);
        return Partials(n.hz * t, n.hz, amps, decays, 8, t) * env;
    });
}

void Brass(CAudioBuffer &out, const SNote &n) {
    double phase = 0;
    out.AddVoice(n.start, n.length + 0.35, n.gain, n.pan, [=](double t) mutable {
        // The note scoops up into pitch and brightens as the lips open.
        const double scoop = -0.03 * std::exp(-t / 0.025);
        const double wobble = t > 0.3 ? 0.004 * std::sin(kTau * 5.5 * t) : 0.0;
        phase += n.hz * (1 + scoop + wobble) / CAudioBuffer::kRate;
        const float open = static_cast<float>(1 - std::exp(-t / 0.05));
        float amps[10];
        for (int k = 0; k < 10; ++k) {
            // The harmonic slope eases from exp(-0.9k) to exp(-0.4k) as `open` goes from 0 to 1.
            // For example, harmonic 2 rises from about 0.165 to 0.449.
            amps[k] = static_cast<float>(std::exp(-(k + 1) * (0.9 - 0.5 * open)) / (k + 1) * 2);
        }
        const float env = Envelope(t, 0.03, n.length, 0.3);
        return Partials(phase, n.hz, amps, nullptr, 10, t) * env;
    });
}

void Timpani(CAudioBuffer &out, const SNote &n) {
    // The seed comes from the pitch: 110 Hz seeds 11000.
    CRandom noise(static_cast<std::uint64_t>(n.hz * 100));
    double phase = 0;
    out.AddVoice(n.start, n.length + 1.2, n.gain, n.pan, [=](double t) mutable {
        // The pitch starts 6% sharp and drops back, like a struck drumhead.
        phase += n.hz * (1 + 0.06 * std::exp(-t / 0.05)) / CAudioBuffer::kRate;
        const float tone =
            static_cast<float>(std::sin(kTau * phase) + 0.3 * std::sin(kTau * phase * 1.5));
        const float thump = noise.Range(-1, 1) * static_cast<float>(std::exp(-t / 0.015)) * 0.5f;
        const float tail = Envelope(t, 0.002, n.length + 0.9, 0.3);
        return (tone * static_cast<float>(std::exp(-t * 2.5)) + thump) * tail;
    });
}

void Kick(CAudioBuffer &out, double start, float gain) {
    double phase = 0;
    out.AddVoice(start, 0.35, gain, 0, [phase](double t) mutable {
        // The pitch sweeps from 155 Hz down toward 45 Hz with a 35 ms time constant.
        const double hz = 45 + 110 * std::exp(-t / 0.035);
        phase += hz / CAudioBuffer::kRate;
        const float env = static_cast<float>(std::exp(-t / 0.12)) * Envelope(t, 0.002, 0.3, 0.05);
        return static_cast<float>(std::sin(kTau * phase)) * env;
    });
}

void Snare(CAudioBuffer &out, double start, float gain, unsigned seed) {
    CRandom noise(seed);
    float last = 0;
    out.AddVoice(start, 0.22, gain, 0.1f, [=](double t) mutable {
        const float white = noise.Range(-1, 1);
        // Subtracting 0.6 of the previous sample tilts the noise toward high frequencies.
        const float bright = white - last * 0.6f;
        last = white;
        const float rattle = bright * static_cast<float>(std::exp(-t / 0.05));
        const float body = static_cast<float>(std::sin(kTau * 185 * t) * std::exp(-t / 0.03));
        return (rattle * 0.6f + body * 0.5f) * Envelope(t, 0.001, 0.2, 0.02);
    });
}

void HiHat(CAudioBuffer &out, double start, float gain, unsigned seed) {
    CRandom noise(seed);
    float last = 0;
    out.AddVoice(start, 0.06, gain, -0.25f, [=](double t) mutable {
        const float white = noise.Range(-1, 1);
        // A first difference of the noise removes most of its low end, leaving a hiss.
        const float high = white - last;
        last = white;
        return high * static_cast<float>(std::exp(-t / 0.012)) * Envelope(t, 0.001, 0.05, 0.01);
    });
}

} // namespace voice
