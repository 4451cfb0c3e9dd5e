// Writes every sound of the game as a smooth 200 Hz sine at -14 dBFS, faded
// in and out, under the same names, so that the end-to-end suite can hear
// what the mixer itself adds: one such sine never moves more than about 190
// between neighbouring samples, so any larger step in a capture is the
// mixer's. The 1000 ms loop start falls on a whole wave and every file ends
// on one, so a loop goes round without a step too.
//
// Usage: sine_sounds ASSET_LIST FOLDER   (writes FOLDER/sounds/...)
#include "assetlist/AssetList.h"
#include "tools/assetgen/CAudioBuffer.h"
#include "tools/assetgen/OggFile.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>

namespace {

constexpr double kHz = 200.0;
constexpr double kDecibels = -14.0;
constexpr double kFadeSeconds = 0.05;
constexpr float kQuality = 0.6f;

// Tunes long enough to loop or be halted mid-wave, effects long enough that
// their three plays are all still sounding when a fourth start comes.
double SecondsOf(const std::string &kind) { return kind == "effect" ? 0.5 : 4.0; }

CAudioBuffer Sine(double seconds) {
    const auto frames = static_cast<int>(std::lround(seconds * CAudioBuffer::kRate));
    CAudioBuffer sound(1, frames);
    const double amplitude = std::pow(10.0, kDecibels / 20.0);
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / CAudioBuffer::kRate;
        sound.At(0, i) = static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * kHz * t));
    }
    const auto fade = static_cast<int>(kFadeSeconds * CAudioBuffer::kRate);
    sound.FadeIn(fade);
    sound.FadeOut(fade);
    return sound;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: sine_sounds ASSET_LIST FOLDER\n");
        return 2;
    }
    const auto files = assetlist::Read(argv[1]);
    if (files.empty()) {
        return 1;
    }
    for (const assetlist::File &file : files) {
        if (file.kind != "loop" && file.kind != "music" && file.kind != "effect") {
            continue;
        }
        const std::filesystem::path path = std::filesystem::path(argv[2]) / file.path;
        std::error_code error;
        std::filesystem::create_directories(path.parent_path(), error);
        if (!WriteOgg(path.string(), Sine(SecondsOf(file.kind)), kQuality)) {
            std::fprintf(stderr, "%s: cannot be written\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
