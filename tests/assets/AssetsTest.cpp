// Checks the committed pictures and sounds against what the game expects of
// them: the sizes it cuts and places them at, see-through sprites, a field
// that tiles, quiet places where the game writes over a picture, sounds at
// levels that leave the mixer room, and music that loops from 1000 ms
// without a seam. Runs from the repository root.
#include "assetlist/AssetList.h"

#include <gtest/gtest.h>
#include <png.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

struct SImage {
    int width = 0;
    int height = 0;
    bool hasAlpha = false;
    std::vector<std::uint8_t> rgba;

    const std::uint8_t *At(int x, int y) const {
        return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) +
                      static_cast<size_t>(x)) *
                     4];
    }
    int Alpha(int x, int y) const { return At(x, y)[3]; }
    double Luma(int x, int y) const {
        const std::uint8_t *p = At(x, y);
        return (0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]) / 255.0;
    }
};

std::optional<SImage> LoadPng(const std::string &path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        return std::nullopt;
    }
    SImage out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = PNG_FORMAT_RGBA;
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return std::nullopt;
    }
    return out;
}

struct SSound {
    long rate = 0;
    std::vector<std::vector<float>> channels;

    size_t Frames() const { return channels.empty() ? 0 : channels[0].size(); }
    double Seconds() const { return static_cast<double>(Frames()) / static_cast<double>(rate); }
};

std::optional<SSound> LoadOgg(const std::string &path) {
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) {
        return std::nullopt;
    }
    SSound out;
    const vorbis_info *info = ov_info(&file, -1);
    out.rate = info->rate;
    out.channels.resize(static_cast<size_t>(info->channels));
    for (;;) {
        float **pcm = nullptr;
        int section = 0;
        const long frames = ov_read_float(&file, &pcm, 4096, &section);
        if (frames < 0) {
            ov_clear(&file);
            return std::nullopt;
        }
        if (frames == 0) {
            break;
        }
        for (size_t ch = 0; ch < out.channels.size(); ++ch) {
            out.channels[ch].insert(out.channels[ch].end(), pcm[ch], pcm[ch] + frames);
        }
    }
    ov_clear(&file);
    return out;
}

double MeanAndSpread(const SImage &image, int x0, int y0, int x1, int y1, double *mean) {
    double sum = 0;
    double squares = 0;
    int count = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const double v = image.Luma(x, y);
            sum += v;
            squares += v * v;
            ++count;
        }
    }
    *mean = sum / count;
    return std::sqrt(std::max(0.0, squares / count - *mean * *mean));
}

// Mean colour difference between two columns (or two rows) of a picture.
double ColumnGap(const SImage &image, int a, int b) {
    double sum = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int c = 0; c < 3; ++c) {
            sum += std::abs(image.At(a, y)[c] - image.At(b, y)[c]);
        }
    }
    return sum / (image.height * 3);
}

double RowGap(const SImage &image, int a, int b) {
    double sum = 0;
    for (int x = 0; x < image.width; ++x) {
        for (int c = 0; c < 3; ++c) {
            sum += std::abs(image.At(x, a)[c] - image.At(x, b)[c]);
        }
    }
    return sum / (image.width * 3);
}

double Rms(const std::vector<float> &s, size_t from, size_t count) {
    double sum = 0;
    for (size_t i = from; i < from + count; ++i) {
        sum += static_cast<double>(s[i]) * s[i];
    }
    return std::sqrt(sum / static_cast<double>(count));
}

double Db(double level) { return 20.0 * std::log10(level); }

// The RMS of the loudest tenth of a second of any channel: how loud a short
// sound seems.
double LoudestTenth(const SSound &sound) {
    const size_t window = static_cast<size_t>(sound.rate / 10);
    double loudest = 0;
    for (const std::vector<float> &ch : sound.channels) {
        for (size_t at = 0; at + window <= ch.size(); at += window / 10) {
            loudest = std::max(loudest, Rms(ch, at, window));
        }
    }
    return loudest;
}

double Peak(const SSound &sound) {
    float peak = 0;
    for (const std::vector<float> &ch : sound.channels) {
        for (float v : ch) {
            peak = std::max(peak, std::fabs(v));
        }
    }
    return peak;
}

// How rough the signal is at frame i: the third difference, which a smooth
// wave keeps small and a step in it does not.
double Roughness(const std::vector<float> &s, size_t i) {
    return std::fabs(s[i + 3] - 3.0 * s[i + 2] + 3.0 * s[i + 1] - s[i]);
}

double StepRms(const std::vector<float> &s, size_t from, size_t count) {
    double sum = 0;
    for (size_t i = from; i + 1 < from + count; ++i) {
        const double d = s[i + 1] - s[i];
        sum += d * d;
    }
    return std::sqrt(sum / static_cast<double>(count - 1));
}

// ---------------------------------------------------------------- pictures

enum class EShape {
    Picture, // fills the window
    Strip,   // two 64 x 64 walking frames side by side
    Item,    // one 64 x 64 item, also drawn at half size in the HUD
};

struct SImageCase {
    std::string path;
    EShape shape;
};

// The pictures of the shared asset list, in its order.
std::vector<SImageCase> ImageCases() {
    std::vector<SImageCase> cases;
    for (const assetlist::File &file : assetlist::Read(TAV_ASSET_LIST)) {
        if (file.kind == "picture") {
            cases.push_back({file.path, EShape::Picture});
        } else if (file.kind == "strip") {
            cases.push_back({file.path, EShape::Strip});
        } else if (file.kind == "item") {
            cases.push_back({file.path, EShape::Item});
        }
    }
    return cases;
}

const std::vector<SImageCase> kImages = ImageCases();

class ImageFile : public testing::TestWithParam<SImageCase> {};

TEST_P(ImageFile, HasTheSizeTheGameCutsItAt) {
    const auto image = LoadPng(GetParam().path);
    ASSERT_TRUE(image.has_value()) << GetParam().path;
    switch (GetParam().shape) {
    case EShape::Picture:
        EXPECT_EQ(image->width, 640);
        EXPECT_EQ(image->height, 480);
        break;
    case EShape::Strip:
        EXPECT_EQ(image->width, 128);
        EXPECT_EQ(image->height, 64);
        break;
    case EShape::Item:
        EXPECT_EQ(image->width, 64);
        EXPECT_EQ(image->height, 64);
        break;
    }
}

// A window picture is drawn over the cleared black frame: any see-through
// pixel would show as a black hole.
TEST_P(ImageFile, PictureIsOpaqueAndSpriteCellsAreSeeThroughAroundAFigure) {
    const auto image = LoadPng(GetParam().path);
    ASSERT_TRUE(image.has_value()) << GetParam().path;
    if (GetParam().shape == EShape::Picture) {
        for (int y = 0; y < image->height; ++y) {
            for (int x = 0; x < image->width; ++x) {
                ASSERT_EQ(image->Alpha(x, y), 255) << "at " << x << "," << y;
            }
        }
        return;
    }
    ASSERT_TRUE(image->hasAlpha);
    for (int cell = 0; cell < image->width / 64; ++cell) {
        const int left = cell * 64;
        for (int y : {0, 1, 62, 63}) {
            for (int x : {0, 1, 62, 63}) {
                EXPECT_EQ(image->Alpha(left + x, y), 0)
                    << "cell " << cell << " corner " << x << "," << y;
            }
        }
        EXPECT_EQ(image->Alpha(left + 32, 32), 255) << "cell " << cell << " centre";
        int solid = 0;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                solid += image->Alpha(left + x, y) > 128 ? 1 : 0;
            }
        }
        // A figure, not a speck and not a filled square.
        EXPECT_GT(solid, 64 * 64 / 10) << "cell " << cell;
        EXPECT_LT(solid, 64 * 64 * 85 / 100) << "cell " << cell;
    }
}

INSTANTIATE_TEST_SUITE_P(Assets, ImageFile, testing::ValuesIn(kImages),
                         [](const testing::TestParamInfo<SImageCase> &c) {
                             return std::filesystem::path(c.param.path).stem().string();
                         });

TEST(Strips, FramesDifferSoTheFigureWalks) {
    for (const SImageCase &c : kImages) {
        if (c.shape != EShape::Strip) {
            continue;
        }
        const auto image = LoadPng(c.path);
        ASSERT_TRUE(image.has_value()) << c.path;
        int changed = 0;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                changed += std::abs(image->Alpha(x, y) - image->Alpha(x + 64, y)) > 64 ? 1 : 0;
            }
        }
        EXPECT_GT(changed, 40) << c.path;
    }
}

// The field repeats every 640 x 480 pixels under the hero: each edge must
// continue the opposite one as smoothly as neighbouring pixels continue each
// other, while distant columns of the field look nothing alike.
TEST(Background, EdgesContinueTheOppositeEdges) {
    const auto image = LoadPng("image/background.png");
    ASSERT_TRUE(image.has_value());
    double across = 0;
    for (int x = 0; x + 1 < image->width; ++x) {
        across += ColumnGap(*image, x, x + 1);
    }
    across /= image->width - 1;
    double down = 0;
    for (int y = 0; y + 1 < image->height; ++y) {
        down += RowGap(*image, y, y + 1);
    }
    down /= image->height - 1;

    EXPECT_LE(ColumnGap(*image, image->width - 1, 0), across * 1.5);
    EXPECT_LE(RowGap(*image, image->height - 1, 0), down * 1.5);
    // The comparison means something only if unrelated lines differ clearly.
    EXPECT_GT(ColumnGap(*image, 0, image->width / 2), across * 1.5);
    EXPECT_GT(RowGap(*image, 0, image->height / 2), down * 1.5);
}

TEST(Background, HasEnoughDetailForScrollingToShow) {
    const auto image = LoadPng("image/background.png");
    ASSERT_TRUE(image.has_value());
    double mean = 0;
    EXPECT_GT(MeanAndSpread(*image, 0, 0, image->width, image->height, &mean), 0.05);
}

// Places the game writes over a picture: the red "HARD" at (580, 460) on the
// title, and the see-through advice panel with white text on the results.
struct SQuietCase {
    const char *path;
    int x0, y0, x1, y1;
    double maxSpread;
    double maxMean;
};

const SQuietCase kQuietPlaces[] = {
    {"image/title.png", 580, 455, 640, 480, 0.03, 0.35},
    {"image/result_win.png", 150, 50, 490, 260, 0.08, 1.0},
    {"image/result_lose.png", 150, 50, 490, 260, 0.08, 1.0},
};

TEST(Pictures, PlacesTheGameWritesOverAreCalm) {
    for (const SQuietCase &q : kQuietPlaces) {
        const auto image = LoadPng(q.path);
        ASSERT_TRUE(image.has_value()) << q.path;
        double mean = 0;
        const double spread = MeanAndSpread(*image, q.x0, q.y0, q.x1, q.y1, &mean);
        EXPECT_LT(spread, q.maxSpread) << q.path;
        EXPECT_LT(mean, q.maxMean) << q.path;
    }
}

// ------------------------------------------------------------------ sounds

// The game adds the music, up to three plays of each effect and its other
// effects together: music peaks stay at -9 dBFS or under and effects at -6
// dBFS or under, so that the music and one effect never reach full scale.
constexpr double kMusicPeakDb = -9.0;
constexpr double kEffectPeakDb = -6.0;

struct SSoundCase {
    std::string path;
    double minSeconds;
    double maxSeconds;
    bool loops; // played looped, going back to 1000 ms at the end
    double peakDb;
};

// The sounds of the shared asset list, in its order, with the lengths and
// peaks their kind allows.
std::vector<SSoundCase> SoundCases() {
    std::vector<SSoundCase> cases;
    for (const assetlist::File &file : assetlist::Read(TAV_ASSET_LIST)) {
        if (file.kind == "loop") {
            cases.push_back({file.path, 15, 40, true, kMusicPeakDb});
        } else if (file.kind == "music") {
            cases.push_back({file.path, 3, 8, false, kMusicPeakDb});
        } else if (file.kind == "effect") {
            cases.push_back({file.path, 0.05, 1.5, false, kEffectPeakDb});
        }
    }
    return cases;
}

const std::vector<SSoundCase> kSounds = SoundCases();

class SoundFile : public testing::TestWithParam<SSoundCase> {};

TEST_P(SoundFile, IsCdRateWithinItsLengthAndPeaksAtItsLevel) {
    const auto sound = LoadOgg(GetParam().path);
    ASSERT_TRUE(sound.has_value()) << GetParam().path;
    EXPECT_EQ(sound->rate, 44100);
    EXPECT_GE(sound->channels.size(), 1u);
    EXPECT_LE(sound->channels.size(), 2u);
    EXPECT_GE(sound->Seconds(), GetParam().minSeconds);
    EXPECT_LE(sound->Seconds(), GetParam().maxSeconds);
    const double peak = Db(Peak(*sound));
    EXPECT_LE(peak, GetParam().peakDb);
    // Not much quieter either.
    EXPECT_GT(peak, GetParam().peakDb - 6.0);
}

TEST_P(SoundFile, StartsAndEndsWithoutAClick) {
    const auto sound = LoadOgg(GetParam().path);
    ASSERT_TRUE(sound.has_value()) << GetParam().path;
    for (const std::vector<float> &ch : sound->channels) {
        EXPECT_LT(std::fabs(ch.front()), 0.02f);
        if (!GetParam().loops) {
            EXPECT_LT(std::fabs(ch.back()), 0.02f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Assets, SoundFile, testing::ValuesIn(kSounds),
                         [](const testing::TestParamInfo<SSoundCase> &c) {
                             return std::filesystem::path(c.param.path).stem().string();
                         });

// Every effect must stand clearly above the music: its loudest moment 6 dB
// above the average level of any piece.
TEST(Effects, StandClearlyAboveTheMusic) {
    for (const SSoundCase &music : kSounds) {
        if (music.peakDb != kMusicPeakDb) {
            continue;
        }
        const auto background = LoadOgg(music.path);
        ASSERT_TRUE(background.has_value()) << music.path;
        double sum = 0;
        size_t count = 0;
        for (const std::vector<float> &ch : background->channels) {
            sum += std::pow(Rms(ch, 0, ch.size()), 2) * static_cast<double>(ch.size());
            count += ch.size();
        }
        const double level = Db(std::sqrt(sum / static_cast<double>(count)));
        for (const SSoundCase &effect : kSounds) {
            if (effect.peakDb != kEffectPeakDb) {
                continue;
            }
            const auto sound = LoadOgg(effect.path);
            ASSERT_TRUE(sound.has_value()) << effect.path;
            EXPECT_GE(Db(LoudestTenth(*sound)), level + 6.0)
                << effect.path << " over " << music.path;
        }
    }
}

// After its last sample a looped track goes on at 1000 ms: the jump there
// must be no bigger than the ordinary steps around it, the join must be no
// rougher than the music within 50 ms of it (a tick is a burst of treble
// that the third difference shows), and the music must carry on at its level
// rather than fade or fall into a gap.
TEST(Music, LoopEndFlowsIntoTheOneSecondPoint) {
    for (const SSoundCase &c : kSounds) {
        if (!c.loops) {
            continue;
        }
        const auto sound = LoadOgg(c.path);
        ASSERT_TRUE(sound.has_value()) << c.path;
        const size_t loopStart = 44100;
        const size_t window = 4410;
        const size_t end = sound->Frames();
        ASSERT_GT(end, loopStart + window) << c.path;
        for (const std::vector<float> &ch : sound->channels) {
            const double step =
                std::max(StepRms(ch, end - window, window), StepRms(ch, loopStart, window));
            EXPECT_LE(std::fabs(ch[end - 1] - ch[loopStart]), 3 * step + 1e-3) << c.path;

            const size_t around = loopStart / 20;
            std::vector<float> joined(ch.end() - static_cast<long>(around), ch.end());
            joined.insert(joined.end(), ch.begin() + static_cast<long>(loopStart),
                          ch.begin() + static_cast<long>(loopStart + around));
            double atJoin = 0;
            double elsewhere = 0;
            for (size_t i = 0; i + 3 < joined.size(); ++i) {
                // Frames i .. i + 3 span the join for the three i before it.
                double &roughest = i + 3 >= around && i < around ? atJoin : elsewhere;
                roughest = std::max(roughest, Roughness(joined, i));
            }
            EXPECT_LE(atJoin, elsewhere) << c.path << ": a tick where it loops";
            const double before = Rms(ch, end - window, window);
            const double after = Rms(ch, loopStart, window);
            EXPECT_GT(before, 0.02) << c.path;
            EXPECT_GT(after, 0.02) << c.path;
            EXPECT_LT(std::max(before, after) / std::min(before, after), 4.0) << c.path;
        }
    }
}

TEST(AssetSet, FitsInThreeMegabytes) {
    std::uintmax_t total = 0;
    for (const SImageCase &i : kImages) {
        total += std::filesystem::file_size(i.path);
    }
    for (const SSoundCase &s : kSounds) {
        total += std::filesystem::file_size(s.path);
    }
    EXPECT_LT(total, 3u * 1024 * 1024);
}

} // namespace
