/*
 * Composes the two looping tunes and the win and lose jingles as stereo CAudioBuffers. Note tables
 * written in beats are scaled by a tempo's seconds per beat and played through voice::
 * instruments, with voice::Hz turning note numbers into frequencies. A loop is rendered as a body,
 * given reverb, joined to a one-second intro by Loop, then levelled by Master and faded in over
 * kEdge. The jingles skip Loop but are levelled and faded in the same way.
 */
#include "CReverb.h"
#include "Sounds.h"
#include "Voices.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using voice::Hz;
using voice::SNote;

constexpr int kRate = CAudioBuffer::kRate;
// Short ramps at a sound's very start and end keep the speaker from clicking.
constexpr int kEdge = kRate / 200;

struct SMelodyNote {
    double beat; // from the start of the piece
    double beats;
    int note;
};

struct SChord {
    int bass;
    int tones[3];
};

// Scales by the smaller of two gains, so the result stays within both kMusicPeak and
// kMusicLoudness. A silent buffer (peak 0) is left untouched, which also avoids dividing by a zero
// Rms.
void Master(CAudioBuffer &sound) {
    const float peak = sound.Peak();
    if (peak > 0) {
        sound.Scale(std::min(kMusicPeak / peak, kMusicLoudness / sound.Rms()));
    }
}

// Joins a one-second intro to a loop body: the body's last second swells in
// under the intro, so the intro already runs into the body's first note, and
// the track's end runs into the 1000 ms point just as the body wraps on
// itself. The intro is silenced by 1000 ms, so no part of it is in the loop.
CAudioBuffer Loop(const CAudioBuffer &body, const CAudioBuffer &intro, double swellFrom) {
    // body must be at least one second long and intro at least kRate frames. The track is exactly
    // one second longer than the body.
    CAudioBuffer track(2, kRate + body.Frames());
    for (int ch = 0; ch < 2; ++ch) {
        for (int i = 0; i < kRate; ++i) {
            const double t = static_cast<double>(i) / kRate;
            // swell stays 0 until swellFrom seconds, then follows the smoothstep u^2(3 - 2u) up to
            // 1 at the one-second mark. With swellFrom 0.35, t = 0.675 gives u = 0.5 and swell
            // 0.5.
            const double u = std::clamp((t - swellFrom) / (1.0 - swellFrom), 0.0, 1.0);
            const auto swell = static_cast<float>(u * u * (3 - 2 * u));
            track.At(ch, i) = body.At(ch, body.Frames() - kRate + i) * swell + intro.At(ch, i);
        }
        for (int i = 0; i < body.Frames(); ++i) {
            // From one second on, the body is copied whole. The track therefore ends on the body's
            // last frame, and looping back to 1000 ms resumes at body frame 0.
            track.At(ch, kRate + i) = body.At(ch, i);
        }
    }
    return track;
}

void TitleBody(CAudioBuffer &body, double beat) {
    // F, C/E, Dm, Bb, F, C, Bb, C, Dm, Bb, Gm, C7: three beats each.
    static const SChord chords[12] = {{41, {53, 57, 60}}, {40, {48, 52, 55}}, {38, {50, 53, 57}},
                                      {34, {46, 50, 53}}, {41, {53, 57, 60}}, {36, {48, 52, 55}},
                                      {34, {46, 50, 53}}, {36, {48, 52, 55}}, {38, {50, 53, 57}},
                                      {34, {46, 50, 53}}, {43, {55, 58, 62}}, {36, {48, 52, 58}}};
    static const SMelodyNote melody[] = {
        {0, 1, 69},  {1, 1, 72},  {2, 1, 77},  {3, 3, 76},  {6, 1, 77},  {7, 1, 76},  {8, 1, 74},
        {9, 2, 74},  {11, 1, 72}, {12, 1, 69}, {13, 1, 72}, {14, 1, 77}, {15, 3, 79}, {18, 1, 77},
        {19, 1, 74}, {20, 1, 70}, {21, 3, 72}, {24, 1, 74}, {25, 1, 77}, {26, 1, 81}, {27, 2, 82},
        {29, 1, 81}, {30, 1, 79}, {31, 1, 77}, {32, 1, 74}, {33, 2, 76}, {35, 1, 72}};
    // Twelve three-beat bars fill exactly the 36 beats that MakeTitleMusic allots. Bass and pad
    // stop at 2.7 and 2.9 beats, so each chord ends just before the next one.
    for (int bar = 0; bar < 12; ++bar) {
        const SChord &c = chords[bar];
        const double at = bar * 3 * beat;
        voice::SoftBass(body, {at, 2.7 * beat, Hz(c.bass), 0.34f, 0});
        for (int tone : c.tones) {
            voice::Pad(body, {at, 2.9 * beat, Hz(tone), 0.07f, -0.3f});
        }
        // Plays six eighth notes per bar, running up the triad, the root an octave higher, then
        // back down, all an extra octave up.
        const int arp[6] = {c.tones[0],      c.tones[1], c.tones[2],
                            c.tones[0] + 12, c.tones[2], c.tones[1]};
        for (int i = 0; i < 6; ++i) {
            voice::Harp(body, {at + i * beat / 2, beat / 2, Hz(arp[i] + 12), 0.16f, 0.35f});
        }
    }
    for (const SMelodyNote &m : melody) {
        // Each melody note sounds an octave above its table entry and is held for 95% of its
        // length, with a short bell on each onset.
        const SNote n{m.beat * beat, m.beats * beat * 0.95, Hz(m.note + 12), 0.2f, -0.1f};
        voice::Flute(body, n);
        voice::Bell(body, {n.start, 0.1, n.hz, 0.07f, 0.2f});
    }
}

void MainBody(CAudioBuffer &body, double beat) {
    // Am F C G | Am F C G | F G Em Am | F G E E: four beats each.
    static const SChord chords[16] = {
        {45, {57, 60, 64}}, {41, {53, 57, 60}}, {48, {55, 60, 64}}, {43, {55, 59, 62}},
        {45, {57, 60, 64}}, {41, {53, 57, 60}}, {48, {55, 60, 64}}, {43, {55, 59, 62}},
        {41, {53, 57, 60}}, {43, {55, 59, 62}}, {40, {55, 59, 64}}, {45, {57, 60, 64}},
        {41, {53, 57, 60}}, {43, {55, 59, 62}}, {40, {56, 59, 64}}, {40, {56, 59, 64}}};
    static const SMelodyNote phraseA[] = {
        {0, 1, 76},     {1, 0.5, 81}, {1.5, 0.5, 79}, {2, 1, 76},   {3, 0.5, 72},
        {3.5, 0.5, 74}, {4, 1, 72},   {5, 1, 69},     {6, 0.5, 72}, {6.5, 0.5, 74},
        {7, 1, 76},     {8, 1.5, 79}, {9.5, 0.5, 76}, {10, 1, 72},  {11, 1, 76}};
    static const SMelodyNote rest[] = {// Bar 4, then bar 8 answering it.
                                       {12, 2, 74},
                                       {14, 1, 71},
                                       {15, 1, 67},
                                       {28, 1, 74},
                                       {29, 0.5, 76},
                                       {29.5, 0.5, 74},
                                       {30, 2, 71},
                                       // Bars 9 to 16.
                                       {32, 1.5, 81},
                                       {33.5, 0.5, 79},
                                       {34, 1, 77},
                                       {35, 1, 76},
                                       {36, 1.5, 74},
                                       {37.5, 0.5, 76},
                                       {38, 1, 74},
                                       {39, 1, 71},
                                       {40, 1.5, 79},
                                       {41.5, 0.5, 76},
                                       {42, 1, 71},
                                       {43, 1, 76},
                                       {44, 1, 72},
                                       {45, 1, 76},
                                       {46, 2, 81},
                                       {48, 1, 81},
                                       {49, 1, 84},
                                       {50, 0.5, 81},
                                       {50.5, 0.5, 79},
                                       {51, 1, 77},
                                       {52, 1, 79},
                                       {53, 0.5, 77},
                                       {53.5, 0.5, 76},
                                       {54, 1, 74},
                                       {55, 1, 71},
                                       {56, 1, 68},
                                       {57, 1, 71},
                                       {58, 1, 76},
                                       {59, 1, 80},
                                       {60, 2, 83},
                                       {62, 1, 80},
                                       {63, 1, 71}};
    std::vector<SMelodyNote> melody;
    // Each note of phraseA is added again 16 beats later, so bars 5 to 7 repeat bars 1 to 3. Bar 4
    // and bars 8 to 16 come from rest.
    for (const SMelodyNote &m : phraseA) {
        melody.push_back(m);
        melody.push_back({m.beat + 16, m.beats, m.note});
    }
    melody.insert(melody.end(), std::begin(rest), std::end(rest));

    // seed rises with every noise hit, so each hi-hat and snare differs while the same file comes
    // out on every run.
    unsigned seed = 1;
    for (int bar = 0; bar < 16; ++bar) {
        const SChord &c = chords[bar];
        const double at = bar * 4 * beat;
        for (int i = 0; i < 8; ++i) {
            const int note = c.bass + (i % 2 == 1 ? 12 : 0);
            voice::PluckBass(body, {at + i * beat / 2, beat * 0.4, Hz(note), 0.42f, 0});
            voice::HiHat(body, at + i * beat / 2, i % 2 == 1 ? 0.16f : 0.1f, seed++);
            if (i % 2 == 1) {
                for (int k = 0; k < 3; ++k) {
                    voice::Stab(body, {at + i * beat / 2, beat * 0.3, Hz(c.tones[k]), 0.07f,
                                       0.3f - 0.3f * k});
                }
            }
        }
        // Each four-beat bar gets kicks on beats 0, 1.5 and 2 and snares on beats 1 and 3. Bar 15,
        // the last, adds a three-hit snare fill before the loop wraps.
        for (double kick : {0.0, 1.5, 2.0}) {
            voice::Kick(body, at + kick * beat, 0.7f);
        }
        voice::Snare(body, at + beat, 0.42f, seed++);
        voice::Snare(body, at + 3 * beat, 0.42f, seed++);
        if (bar == 15) {
            for (double fill : {3.25, 3.5, 3.75}) {
                voice::Snare(body, at + fill * beat, 0.3f, seed++);
            }
        }
    }
    for (const SMelodyNote &m : melody) {
        const SNote lead{m.beat * beat, m.beats * beat * 0.9, Hz(m.note), 0.2f, 0};
        voice::Pulse(body, lead, 0.25f);
        // A quiet echo a dotted eighth later widens the lead.
        voice::Pulse(body, {lead.start + 0.75 * beat, lead.length, lead.hz, 0.07f, 0.6f}, 0.25f);
    }
}

} // namespace

CAudioBuffer MakeTitleMusic() {
    // At 90 beats a minute a beat lasts 0.667 s, so 36 beats make 24 s of body.
    const double beat = 60.0 / 90;
    CAudioBuffer body(2, static_cast<int>(std::lround(36 * beat * kRate)), true);
    TitleBody(body, beat);
    CReverb(0.86f, 0.3f).Apply(body, 0.9f, true);

    CAudioBuffer intro(2, kRate);
    const int glide[] = {65, 69, 72, 77, 81, 84};
    // Six harp notes 0.11 s apart glide upward while panning from -0.4 to 0.4. FadeOut then runs
    // over kRate / 5 frames, a fifth of a second.
    for (int i = 0; i < 6; ++i) {
        voice::Harp(intro, {0.04 + i * 0.11, 0.1, Hz(glide[i]), 0.16f, -0.4f + 0.16f * i});
    }
    CReverb(0.86f, 0.3f).Apply(intro, 0.9f, false);
    intro.FadeOut(kRate / 5);
    CAudioBuffer track = Loop(body, intro, 0.35);
    Master(track);
    track.FadeIn(kEdge);
    return track;
}

CAudioBuffer MakeMainMusic() {
    // At 140 beats a minute a beat lasts about 0.43 s, so 64 beats make about 27.4 s.
    const double beat = 60.0 / 140;
    CAudioBuffer body(2, static_cast<int>(std::lround(64 * beat * kRate)), true);
    MainBody(body, beat);
    CReverb(0.78f, 0.4f).Apply(body, 0.45f, true);

    CAudioBuffer intro(2, kRate);
    voice::Kick(intro, 0.0, 0.7f);
    for (int i = 0; i < 8; ++i) {
        // Eight snares a sixteenth apart grow from 0.12 to 0.47, with the last at about 0.85 s.
        // Seeds from 900 keep them distinct from the body's, which start at 1.
        voice::Snare(intro, 0.1 + i * beat / 4, 0.12f + 0.05f * i, 900u + static_cast<unsigned>(i));
    }
    intro.FadeOut(kRate / 20);
    CAudioBuffer track = Loop(body, intro, 0.5);
    Master(track);
    track.FadeIn(kEdge);
    return track;
}

CAudioBuffer MakeFanfare() {
    // At half a second a beat over 5 s, a triplet pickup leads to the top note, which starts at
    // 1.5 s and lasts about 2.1 s, leaving the remainder for the reverb tail.
    const double beat = 0.5;
    CAudioBuffer out(2, static_cast<int>(5.0 * kRate));
    const double third = beat / 3;
    const SMelodyNote lead[] = {{0, 1.0 / 3, 72}, {1.0 / 3, 1.0 / 3, 72}, {2.0 / 3, 1.0 / 3, 72},
                                {1, 1, 79},       {2, 0.5, 76},           {2.5, 0.5, 79},
                                {3, 4.5, 84}};
    for (const SMelodyNote &m : lead) {
        voice::Brass(out, {m.beat * beat, m.beats * beat * 0.92, Hz(m.note), 0.3f, 0.1f});
    }
    const SMelodyNote harmony[] = {
        {0, 1.0 / 3, 64}, {1.0 / 3, 1.0 / 3, 64}, {2.0 / 3, 1.0 / 3, 64}, {1, 1, 71}, {2, 1, 67},
        {3, 4.5, 76}};
    for (const SMelodyNote &m : harmony) {
        voice::Brass(out, {m.beat * beat, m.beats * beat * 0.92, Hz(m.note), 0.2f, -0.3f});
    }
    for (int note : {48, 55, 60}) {
        voice::Brass(out, {3 * beat, 4.5 * beat, Hz(note), 0.16f, -0.1f});
    }
    voice::Timpani(out, {1 * beat, 0.2, Hz(43), 0.5f, 0});
    voice::Timpani(out, {2 * beat, 0.2, Hz(36), 0.35f, 0});
    // A six-hit timpani roll, one hit every twelfth of a second from 1.5 s and growing from 0.2 to
    // 0.4, leads into the big hit at 3 x beat + 3 x third = 2.0 s.
    for (int i = 0; i < 6; ++i) {
        voice::Timpani(out, {3 * beat + i * third / 2, 0.05, Hz(36), 0.2f + 0.04f * i, 0});
    }
    voice::Timpani(out, {3 * beat + 3 * third, 1.0, Hz(36), 0.55f, 0});
    const int sparkle[] = {84, 88, 91, 96};
    for (int i = 0; i < 4; ++i) {
        voice::Bell(out, {3 * beat + i * beat / 4, 0.2, Hz(sparkle[i]), 0.12f, 0.5f});
    }
    CReverb(0.82f, 0.3f).Apply(out, 0.6f, false);
    Master(out);
    out.FadeIn(kEdge);
    out.FadeOut(kRate / 5);
    return out;
}

CAudioBuffer MakeLament() {
    const double beat = 0.65;
    // At 0.65 s a beat the last chord ends at 7 beats (4.55 s), leaving about 1 s of the 5.6 s for
    // reverb and the closing fade.
    CAudioBuffer out(2, static_cast<int>(5.6 * kRate));
    const SMelodyNote melody[] = {{0, 1, 76}, {1, 1, 74}, {2, 1, 72}, {3, 1, 71}, {4, 3, 69}};
    for (const SMelodyNote &m : melody) {
        voice::Flute(out, {m.beat * beat, m.beats * beat * 0.95, Hz(m.note), 0.3f, 0.1f});
        voice::Bell(out, {m.beat * beat, 0.1, Hz(m.note), 0.08f, 0.3f});
    }
    const SChord chords[] = {{41, {53, 57, 60}}, {40, {56, 59, 64}}, {33, {57, 60, 64}}};
    const double starts[] = {0, 2, 4};
    const double lengths[] = {2, 2, 3};
    for (int i = 0; i < 3; ++i) {
        voice::SoftBass(out,
                        {starts[i] * beat, lengths[i] * beat, Hz(chords[i].bass + 12), 0.3f, 0});
        for (int tone : chords[i].tones) {
            voice::Pad(out, {starts[i] * beat, lengths[i] * beat, Hz(tone), 0.1f, -0.2f});
        }
    }
    CReverb(0.86f, 0.35f).Apply(out, 0.9f, false);
    Master(out);
    out.FadeIn(kEdge);
    out.FadeOut(kRate / 2);
    return out;
}
