// A player's copy of the game can have any asset missing, cut short or
// replaced by something else. Each one must load as a failed handle at once,
// say why in Log.txt under its own name, and leave the game running: every
// use of the failed handle does nothing and frames keep coming.
#include "platform/Platform.h"
#include "platform/Testing.h"

#include "tests/platform/GameWindow.h"
#include "tests/platform/LogFile.h"
#include "tests/platform/OggFixture.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Bytes = std::vector<unsigned char>;

const std::string kDir = "bad-assets/";

// How the game loads each kind of asset.
enum class Kind { Image, Strip, Sound };

// What stands at the asset's path.
enum class Form { Missing, File, Fifo, Folder, Device };

Bytes ReadBytes(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

Bytes Png(int width, int height) {
    const std::string path = kDir + "scratch.png";
    SDL_Surface *surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(surface, nullptr, 0xFFFF0000);
    EXPECT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
    return ReadBytes(path);
}

std::uint32_t Crc32(const unsigned char *bytes, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

void PutBigEndian(Bytes &out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<unsigned char>(value >> shift));
    }
}

// A well-formed PNG signature and header chunk that claim a picture of the
// given size, and nothing after: a few dozen bytes that would ask a decoder
// for gigabytes.
Bytes PngHeaderClaiming(std::uint32_t width, std::uint32_t height) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PutBigEndian(out, 13);
    const std::size_t chunk = out.size();
    out.insert(out.end(), {'I', 'H', 'D', 'R'});
    PutBigEndian(out, width);
    PutBigEndian(out, height);
    out.insert(out.end(), {8, 6, 0, 0, 0}); // 8-bit RGBA, no interlace
    PutBigEndian(out, Crc32(out.data() + chunk, out.size() - chunk));
    return out;
}

Bytes FirstHalf(const Bytes &bytes) { return {bytes.begin(), bytes.begin() + bytes.size() / 2}; }

struct BadAsset {
    const char *what;
    Kind kind;
    std::string name;
    Bytes bytes;
    Form form;
    // Besides the file's name, the log line must give this detail.
    const char *detail = "";
};

std::vector<BadAsset> BadAssets() {
    const Bytes png = Png(64, 64);
    const Bytes ogg = fixture::EncodeOgg({});
    // Ten minutes and a second of silence, at a rate low enough to encode
    // in a moment.
    const fixture::ToneToEncode tooLong{1, 2000, (10 * 60 + 1) * 2000, 0.0f};
    return {
        {"missing image", Kind::Image, "missing.png", {}, Form::Missing},
        {"missing strip", Kind::Strip, "missing_strip.png", {}, Form::Missing},
        {"missing sound", Kind::Sound, "missing.ogg", {}, Form::Missing},
        {"empty image", Kind::Image, "empty.png", {}, Form::File},
        {"empty strip", Kind::Strip, "empty_strip.png", {}, Form::File},
        {"zero-length sound", Kind::Sound, "empty.ogg", {}, Form::File},
        {"truncated image", Kind::Image, "half.png", FirstHalf(png), Form::File},
        {"truncated strip", Kind::Strip, "half_strip.png", FirstHalf(Png(128, 64)), Form::File},
        {"truncated sound", Kind::Sound, "half.ogg", FirstHalf(ogg), Form::File},
        {"sound named as an image", Kind::Image, "sound.png", ogg, Form::File},
        {"sound named as a strip", Kind::Strip, "sound_strip.png", ogg, Form::File},
        {"image named as a sound", Kind::Sound, "image.ogg", png, Form::File},
        {"strip of one 64 x 64 cell", Kind::Strip, "one_cell.png", png, Form::File},
        {"strip of 100 x 30", Kind::Strip, "small_strip.png", Png(100, 30), Form::File},
        {"image claiming 5000 x 5000", Kind::Image, "huge.png", PngHeaderClaiming(5000, 5000),
         Form::File, "5000"},
        {"strip claiming 8192 x 64", Kind::Strip, "huge_strip.png", PngHeaderClaiming(8192, 64),
         Form::File, "8192"},
        {"sound of over ten minutes", Kind::Sound, "too_long.ogg", fixture::EncodeOgg(tooLong),
         Form::File, "minutes"},
        // Opening any of these for reading would wait for a writer for good.
        {"FIFO as an image", Kind::Image, "fifo.png", {}, Form::Fifo, "FIFO"},
        {"FIFO as a strip", Kind::Strip, "fifo_strip.png", {}, Form::Fifo, "FIFO"},
        {"FIFO as a sound", Kind::Sound, "fifo.ogg", {}, Form::Fifo, "FIFO"},
        {"folder as an image", Kind::Image, "folder.png", {}, Form::Folder, "folder"},
        {"folder as a sound", Kind::Sound, "folder.ogg", {}, Form::Folder, "folder"},
        {"endless device as an image", Kind::Image, "zero.png", {}, Form::Device, "device"},
        {"endless device as a sound", Kind::Sound, "zero.ogg", {}, Form::Device, "device"},
    };
}

void Put(const BadAsset &asset, const std::string &path) {
    std::filesystem::remove_all(path);
    switch (asset.form) {
    case Form::Missing:
        break;
    case Form::File:
        fixture::WriteBytes(path, asset.bytes);
        break;
    case Form::Fifo:
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        break;
    case Form::Folder:
        std::filesystem::create_directory(path);
        break;
    case Form::Device:
        std::filesystem::create_symlink("/dev/zero", path);
        break;
    }
}

// Should a load wait on a FIFO after all, a writer comes after a while and
// lets it go, so that the test fails on the time taken rather than hanging.
class CFifoWatchdog {
public:
    explicit CFifoWatchdog(std::string path)
        : mThread([this, path = std::move(path)] {
              for (int i = 0; i < 300 && !mDone; ++i) {
                  std::this_thread::sleep_for(std::chrono::milliseconds(10));
              }
              // Succeeds only with a reader waiting at the other end.
              const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK);
              if (fd >= 0) {
                  close(fd);
              }
          }) {}
    ~CFifoWatchdog() {
        mDone = true;
        mThread.join();
    }
    CFifoWatchdog(const CFifoWatchdog &) = delete;
    CFifoWatchdog &operator=(const CFifoWatchdog &) = delete;

private:
    std::atomic<bool> mDone{false};
    std::thread mThread;
};

// Loads the file as the game does and returns the handles it was given.
std::vector<int> Load(Kind kind, const std::string &path) {
    switch (kind) {
    case Kind::Image:
        return {LoadImageFile(path.c_str(), 0)};
    case Kind::Strip: {
        std::vector<int> cells = {0, 0};
        EXPECT_EQ(LoadImageCells(path.c_str(), 2, 2, 1, 64, 64, cells.data(), 0), -1);
        return cells;
    }
    case Kind::Sound:
        return {LoadSoundFile(path.c_str(), 3, -1)};
    }
    return {};
}

// Everything the game does with a loaded handle, which must all do nothing.
void UseAsTheGameDoes(Kind kind, int handle) {
    if (kind == Kind::Sound) {
        EXPECT_EQ(SetSoundLoopStart(1000, handle), -1);
        EXPECT_EQ(StartSound(handle, kPlayLoop, 1), -1);
        EXPECT_EQ(StartSound(handle, kPlayOnce, 1), -1);
        EXPECT_EQ(IsSoundPlaying(handle), -1);
        EXPECT_EQ(HaltSound(handle), -1);
        return;
    }
    EXPECT_EQ(DrawImageAt(0, 0, handle, 1), -1);
    EXPECT_EQ(DrawImageCentered(320, 240, 1.0, 0.0, handle, 1, 1), -1);
    EXPECT_EQ(ReleaseImage(handle, 0), -1);
}

class BadAssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(kDir);
        ASSERT_TRUE(StartGameWindow());
    }
    void TearDown() override { EndPlatform(); }
};

} // namespace

TEST_F(BadAssetsTest, EachGivesAFailedHandleALogLineAndTheGameRunsOn) {
    for (const BadAsset &asset : BadAssets()) {
        SCOPED_TRACE(asset.what);
        const std::string path = kDir + asset.name;
        Put(asset, path);

        const auto start = std::chrono::steady_clock::now();
        std::vector<int> handles;
        {
            const CFifoWatchdog watchdog(path);
            handles = Load(asset.kind, path);
        }
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                  1.0)
            << "the load waited";
        const std::string line = LastLogLine(path);
        EXPECT_NE(line, "") << "Log.txt does not name " << path;
        EXPECT_NE(line.find(asset.detail), std::string::npos) << line;

        ASSERT_EQ(ClearFrame(nullptr), 0);
        for (int handle : handles) {
            EXPECT_EQ(handle, -1);
            UseAsTheGameDoes(asset.kind, handle);
        }
        EXPECT_EQ(plat::ReadBackBufferPixel(320, 240), 0xFF000000u) << "something was drawn";
        EXPECT_EQ(PresentFrame(), 0);
        EXPECT_EQ(PumpWindowMessages(), 0);
    }

    // Good assets still load, draw and play after all of that.
    fixture::WriteBytes(kDir + "good_strip.png", Png(128, 64));
    int cells[2] = {0, 0};
    ASSERT_EQ(LoadImageCells((kDir + "good_strip.png").c_str(), 2, 2, 1, 64, 64, cells, 0), 0);
    EXPECT_EQ(DrawImageCentered(320, 240, 1.0, 0.0, cells[1], 1, 0), 0);
    EXPECT_EQ(plat::ReadBackBufferPixel(320, 240), 0xFFFF0000u);
    fixture::WriteOgg(kDir + "good.ogg", {});
    const int sound = LoadSoundFile((kDir + "good.ogg").c_str(), 3, -1);
    ASSERT_GT(sound, 0);
    EXPECT_EQ(StartSound(sound, kPlayOnce, 1), 0);
    EXPECT_EQ(IsSoundPlaying(sound), 1);
    EXPECT_EQ(PresentFrame(), 0);
}
