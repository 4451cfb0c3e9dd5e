/*
 * Synthesises each effect into a new mono buffer of fixed length by adding voices at set times.
 * Each buffer then goes through Finish, which scales it so its peak becomes kEffectPeak, fades in
 * over kRate / 400 frames and fades out over the given final frames.
 */
#include "CRandom.h"
#include "Sounds.h"
#include "Voices.h"

#include <cmath>
#include <numbers>

namespace {

using voice::Hz;

constexpr int kRate = CAudioBuffer::kRate;
constexpr double kTau = 2 * std::numbers::pi;

CAudioBuffer Finish(CAudioBuffer sound, int fadeOutFrames) {
    const float peak = sound.Peak();
    // A silent buffer has peak 0 and is left unscaled rather than divided by zero.
    if (peak > 0) {
        sound.Scale(kEffectPeak / peak);
    }
    sound.FadeIn(kRate / 400);
    sound.FadeOut(fadeOutFrames);
    return sound;
}

// A bell struck once: inharmonic partials that die away at their own rates.
void Strike(CAudioBuffer &out, double start, double seconds, float hz, float gain, float ringing) {
    out.AddVoice(start, seconds, gain, 0, [=](double t) {
        // Each partial decays at its own rate, the higher ones faster; ringing stretches every
        // decay by the same factor.
        const double a = std::sin(kTau * hz * t) * std::exp(-t * 1.6 / ringing);
        const double b = 0.5 * std::sin(kTau * hz * 2.0 * t) * std::exp(-t * 2.4 / ringing);
        const double c = 0.35 * std::sin(kTau * hz * 2.76 * t) * std::exp(-t * 4.0 / ringing);
        const double d = 0.2 * std::sin(kTau * hz * 5.4 * t) * std::exp(-t * 9.0 / ringing);
        const double hum = 0.3 * std::sin(kTau * hz * 0.5 * t) * std::exp(-t * 1.2 / ringing);
        // The t / 0.002 ramp reaches 1 after 2 ms, softening the strike's start.
        return static_cast<float>((a + b + c + d + hum) * std::min(1.0, t / 0.002));
    });
}

} // namespace

CAudioBuffer MakeDecision() {
    CAudioBuffer out(1, static_cast<int>(0.22 * kRate));
    voice::Pulse(out, {0.0, 0.045, Hz(84), 0.5f, 0}, 0.5f);
    voice::Pulse(out, {0.05, 0.1, Hz(91), 0.5f, 0}, 0.5f);
    return Finish(std::move(out), kRate / 25);
}

CAudioBuffer MakeGetItem() {
    CAudioBuffer out(1, static_cast<int>(0.9 * kRate));
    const int notes[] = {84, 88, 91, 96};
    for (int i = 0; i < 4; ++i) {
        voice::Bell(out, {i * 0.065, 0.05, Hz(notes[i]), 0.4f, 0});
    }
    voice::Pulse(out, {0.0, 0.2, Hz(96), 0.06f, 0}, 0.125f);
    return Finish(std::move(out), kRate / 6);
}

CAudioBuffer MakeDamage() {
    CAudioBuffer out(1, static_cast<int>(0.42 * kRate));
    double phase = 0;
    out.AddVoice(0, 0.42, 0.9f, 0, [phase](double t) mutable {
        // Phase is advanced by the current frequency divided by kRate on each call, so the lambda
        // keeps state between calls. The pitch glides from 190 Hz toward 40 Hz with a 0.07 s time
        // constant.
        phase += (40 + 150 * std::exp(-t / 0.07)) / kRate;
        const double thud = std::sin(kTau * phase) * std::exp(-t / 0.12);
        // tanh of 2.2 times the level saturates the thud.
        return static_cast<float>(std::tanh(2.2 * thud));
    });
    CRandom noise(77);
    float low = 0;
    out.AddVoice(0, 0.42, 0.6f, 0, [=](double t) mutable {
        // noise and low are copies held by the mutable lambda. The one-pole filter with
        // coefficient 0.18 smooths the white noise into a low rumble that dies within a few tenths
        // of a second.
        low += (noise.Range(-1, 1) - low) * 0.18f;
        return low * static_cast<float>(std::exp(-t / 0.05)) * 2.5f;
    });
    return Finish(std::move(out), kRate / 10);
}

CAudioBuffer MakeAlert() {
    CAudioBuffer out(1, static_cast<int>(0.62 * kRate));
    for (int i = 0; i < 4; ++i) {
        // Four pulses 0.15 s apart, alternating between 988 Hz and 740 Hz.
        const float hz = i % 2 == 0 ? 988.0f : 740.0f;
        voice::Pulse(out, {i * 0.15, 0.12, hz, 0.4f, 0}, 0.5f);
    }
    return Finish(std::move(out), kRate / 25);
}

CAudioBuffer MakeTimeUp() {
    CAudioBuffer out(1, static_cast<int>(1.45 * kRate));
    // Strikes start 0.22 s apart, and each length is cut so it ends with the 1.45 s buffer: 0.22 +
    // 1.23 and 0.44 + 1.01. The last strike is paired with a lower one.
    Strike(out, 0.0, 1.45, Hz(79), 0.3f, 0.5f);
    Strike(out, 0.22, 1.23, Hz(76), 0.3f, 0.6f);
    Strike(out, 0.44, 1.01, Hz(72), 0.4f, 0.9f);
    Strike(out, 0.44, 1.01, Hz(60), 0.25f, 1.0f);
    return Finish(std::move(out), kRate / 4);
}
