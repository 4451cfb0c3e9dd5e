// A modified game folder must never crash, stall or swell the game: every
// file below is loaded in a process of its own, started as the game starts,
// so that a crash fails its row rather than the whole test program and the
// peak memory is that load's alone. The time bounds are the wall clock's, so
// the table runs apart with the other wall-clock tests.
#include "platform/Platform.h"

#include "tests/platform/GameWindow.h"
#include "tests/platform/HostileFile.h"
#include "tests/platform/HostileOgg.h"
#include "tests/platform/HostilePng.h"
#include "tests/platform/LogFile.h"
#include "tests/platform/OggFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using hostile::HostileFile;
using hostile::Kind;

// Each row writes its file here, relative to the working directory, as file.png or file.ogg by
// kind, and the test removes it before and after the load.
const std::string kDir = "hostile-files/";

// The game's own assets are found under the directory named by the TAV_SOURCE_DIR environment
// variable, so the rows that copy them need it set.
std::string SourceFile(const std::string &relative) {
    return std::string(std::getenv("TAV_SOURCE_DIR")) + "/" + relative;
}

// Overwriting lets a copy replace whatever file is already at the destination.
void CopyOf(const std::string &from, const std::string &to) {
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
}

// The file, then a hole of 4 GiB that takes no room on disk, then its last
// 4 KB again, so that it still ends as its kind of file ends.
void WithHole(const std::string &from, const std::string &to) {
    CopyOf(from, to);
    // The copy has the source's size, so this is also the offset where the appended tail will
    // start.
    const auto size = static_cast<std::uintmax_t>(std::filesystem::file_size(to));
    // The tail is the last 4096 bytes, or the whole file when it is smaller: a 1000-byte file
    // gives a tail of 1000 bytes, read from offset 0.
    std::vector<char> tail(std::min<std::uintmax_t>(size, 4096));
    std::ifstream(from, std::ios::binary)
        .seekg(static_cast<std::streamoff>(size - tail.size()))
        .read(tail.data(), static_cast<std::streamsize>(tail.size()));
    // Growing the file fills the new 4,294,967,296 bytes with zeros; on a file system with sparse
    // files they take no disk space.
    std::filesystem::resize_file(to, size + (std::uintmax_t{4} << 30));
    // Appending after the hole gives a file of size + 4 GiB + tail bytes that ends with the
    // source's own last bytes.
    std::ofstream(to, std::ios::binary | std::ios::app)
        .write(tail.data(), static_cast<std::streamsize>(tail.size()));
}

// Puts the file that make builds.
std::function<void(const std::string &)> Made(std::function<hostile::Bytes()> make) {
    // The generator is captured and only run when the row's put is called, so each file's bytes
    // are built just before that row loads and are not held for the whole table.
    return [make](const std::string &path) { fixture::WriteBytes(path, make()); };
}

// Each row gives a description, a kind, a writer, whether a handle is expected, a log reason
// checked only on refusal, and the time and peak-memory bounds; rows that must load leave the
// reason empty.
std::vector<HostileFile> Rows() {
    return {
        {"the game's background", Kind::Picture,
         [](const std::string &path) { CopyOf(SourceFile("image/background.png"), path); }, true,
         "", 2.0, 64},
        {"the game's play music", Kind::Sound,
         [](const std::string &path) { CopyOf(SourceFile("sounds/bgm/main_loop.ogg"), path); },
         true, "", 5.0, 128},
        {"a picture with a 4 GiB hole", Kind::Picture,
         [](const std::string &path) { WithHole(SourceFile("image/title.png"), path); }, false,
         "larger than", 0.5, 16},
        {"a sound with a 4 GiB hole", Kind::Sound,
         [](const std::string &path) { WithHole(SourceFile("sounds/se/decision.ogg"), path); },
         false, "larger than", 0.5, 16},
        {"a 1 x 1 picture over 2 MB of zeros", Kind::Picture, Made([] {
             return hostile::ZeroIdatBomb({1, 1}, 2'000'000);
         }),
         false, "compressed pixel data", 0.5, 16},
        {"a 1 x 1 picture over 58 MB of zeros", Kind::Picture, Made([] {
             return hostile::ZeroIdatBomb({1, 1}, 58'000'000);
         }),
         false, "compressed pixel data", 1.0, 96},
        // Within the bound, the stream goes on for gigabytes after the rows.
        {"a 4096 x 4096 picture over 60 MB of zeros", Kind::Picture, Made([] {
             return hostile::ZeroIdatBomb({4096, 4096}, 60'000'000);
         }),
         true, "", 3.0, 256},
        {"an interlaced 4096 x 4096 picture over 60 MB of zeros", Kind::Picture, Made([] {
             return hostile::ZeroIdatBomb({4096, 4096, 8, PNG_COLOR_TYPE_RGBA, 1}, 60'000'000);
         }),
         true, "", 3.0, 256},
        {"a picture after 100 zTXt chunks of 7 MiB text", Kind::Picture,
         Made([] { return hostile::TextBombs("zTXt", 100); }), true, "", 0.5, 16},
        {"a picture after 100 iTXt chunks of 7 MiB text", Kind::Picture,
         Made([] { return hostile::TextBombs("iTXt", 100); }), true, "", 0.5, 16},
        {"a picture after 2000 colour profiles of 7 MiB", Kind::Picture,
         Made([] { return hostile::ProfileBombs(2000); }), true, "", 0.5, 32},
        {"a picture after a million damaged chunks", Kind::Picture,
         Made([] { return hostile::DamagedChunks(1'000'000); }), true, "", 1.0, 32},
        // At the edges of what the bound on compressed data lets through.
        {"4096 x 2 of noise, stored without compression", Kind::Picture, Made([] {
             return hostile::StoredNoise({4096, 2});
         }),
         true, "", 0.5, 16},
        {"an interlaced 4096 x 64 of noise, stored without compression", Kind::Picture, Made([] {
             return hostile::StoredNoise({4096, 64, 8, PNG_COLOR_TYPE_RGBA, 1});
         }),
         true, "", 0.5, 16},
        {"16-bit noise in fixed codes, an eighth longer than its rows", Kind::Picture, Made([] {
             return hostile::FixedCodeNoise({1024, 256, 16, PNG_COLOR_TYPE_RGBA});
         }),
         true, "", 0.5, 16},
        {"an interlaced 1 x 4096 picture of one bit, flushed after every row", Kind::Picture,
         Made([] {
             return hostile::FlushedEveryRow({1, 4096, 1, PNG_COLOR_TYPE_GRAY, 1});
         }),
         true, "", 0.5, 16},
        // Written by an encoder at its extremes: each must load.
        {"a sound at 192 kHz, stereo, at the highest quality", Kind::Sound,
         [](const std::string &path) {
             fixture::WriteOgg(path, {2, 192000, 96000, 0.5f, -1, 1});
         },
         true, "", 5.0, 128},
        {"a sound at 8 kHz, mono, at the lowest quality", Kind::Sound,
         [](const std::string &path) {
             fixture::WriteOgg(path, {1, 8000, 8000, 0.5f, -1, -0.1f});
         },
         true, "", 2.0, 64},
        {"a sound of 1,000 chained links, stereo at 44.1 kHz, at the highest quality", Kind::Sound,
         Made([] {
             return fixture::EncodeChained({2, 44100, 2048, 0.5f, -1, 1}, 1000);
         }),
         true, "", 10.0, 384},
        {"a sound with 100 tags and a tag of 1 MB", Kind::Sound,
         [](const std::string &path) {
             fixture::WriteOgg(path, {2, 44100, 44100, 0.5f, -1, 0.3f, 100, 1 << 20});
         },
         true, "", 2.0, 64},
        // Headers that would make libvorbis crash, stall or take gigabytes.
        {"a sound with a codebook of 2^20 entries", Kind::Sound,
         Made([] { return hostile::VorbisStream({.entries = 1 << 20}, 1); }), false,
         "a codebook of 1048576 entries", 0.5, 16},
        {"a sound of 8 chained links of 237 codebooks of 2^19 entries", Kind::Sound,
         Made([] { return hostile::Chained({.books = 237, .entries = 1 << 19}, 8); }), false,
         "a codebook of 524288 entries", 0.5, 16},
        {"a sound of 8 chained links of 237 codebooks of 65,536 entries", Kind::Sound,
         Made([] { return hostile::Chained({.books = 237, .entries = 65536}, 8); }), false,
         "its headers would take", 0.5, 16},
        {"a sound whose 64 residues each spell out 65,536 classification words", Kind::Sound,
         Made([] {
             return hostile::VorbisStream(
                 {.entries = 65536, .dimensions = 8, .residues = 64, .classifications = 4}, 1);
         }),
         false, "its headers would take", 0.5, 16},
        {"a sound with 2 million empty tags", Kind::Sound,
         Made([] { return hostile::VorbisStream({.emptyTags = 2000000}, 1); }), false,
         "its headers would take", 1.0, 128},
        {"a sound of 100,000 empty streams before its own", Kind::Sound,
         Made([] { return hostile::EmptyStreamsFirst(100000); }), false, "more than 1024 streams",
         0.5, 16},
        {"a sound of 50,000 chained links", Kind::Sound,
         Made([] { return hostile::Chained({.audioPackets = 2}, 50000); }), false,
         "more than 1024 streams", 0.5, 32},
        {"a sound with 4 MB of page starts that fail their checksums", Kind::Sound,
         Made([] { return hostile::BrokenPageStarts(4 << 20); }), false, "too many damaged pages",
         1.0, 32},
        {"a sound with streams of huge codebooks hidden inside its pages", Kind::Sound,
         Made([] { return hostile::HiddenStreams({.books = 237, .entries = 1 << 19}, 16); }), false,
         "a page hidden inside another page", 0.5, 16},
    };
}

// Sent as raw bytes through the pipe, which works because parent and child are the same binary;
// the defaults are what is sent when the platform does not start.
struct Outcome {
    bool loaded = false;
    double seconds = 0.0;
    long megabytes = 0;
};

// On Linux ru_maxrss is the peak resident size in kilobytes; being a peak, a load that stays under
// an earlier high point adds nothing.
long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// In the child: starts the platform, loads the file and reports back.
[[noreturn]] void LoadInChild(const HostileFile &row, const std::string &path, int report) {
    Outcome outcome;
    // When the platform fails to start, nothing is loaded and the default outcome is still
    // written.
    if (StartGameWindow()) {
        const long before = PeakKilobytes();
        const auto start = std::chrono::steady_clock::now();
        const int handle = row.kind == Kind::Picture ? LoadImageFile(path.c_str(), 0)
                                                     : LoadSoundFile(path.c_str(), 3, -1);
        outcome.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Integer division truncates, so a growth of 1023 KB counts as 0 MB.
        outcome.megabytes = (PeakKilobytes() - before) / 1024;
        // Any handle of 0 or below counts as refused.
        outcome.loaded = handle > 0;
        EndPlatform();
    }
    // A short write makes the child exit with 2, which the parent reads as a failed report.
    const bool sent = write(report, &outcome, sizeof outcome) == sizeof outcome;
    // _exit skips static destructors and atexit handlers, so the forked copy of the test program
    // neither tears down gtest's state nor flushes output it shares with the parent.
    _exit(sent ? 0 : 2);
}

// The child's outcome, or a failure naming how it ended.
testing::AssertionResult LoadApart(const HostileFile &row, const std::string &path,
                                   Outcome &outcome) {
    // Element 0 is the read end and element 1 the write end.
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return testing::AssertionFailure() << "no pipe";
    }
    const pid_t child = fork();
    // LoadInChild never returns, so the child does not fall through into the parent's code.
    if (child == 0) {
        close(pipeEnds[0]);
        LoadInChild(row, path, pipeEnds[1]);
    }
    // The parent closes its copy of the write end so that, if the child dies without writing, read
    // sees end of file instead of blocking forever.
    close(pipeEnds[1]);
    // One read of the small struct; a short or empty read counts as no report.
    const bool reported = read(pipeEnds[0], &outcome, sizeof outcome) == sizeof outcome;
    close(pipeEnds[0]);
    int status = 0;
    // The wait comes after the read, and reaps the child whether or not it reported.
    waitpid(child, &status, 0);
    // The signal is checked first because a crash also leaves no report, and the failure should
    // name the crash.
    if (WIFSIGNALED(status)) {
        return testing::AssertionFailure()
               << "the load crashed (signal " << WTERMSIG(status) << ")";
    }
    // Reached when the child exited normally but sent no whole outcome or exited with a nonzero
    // status.
    if (!reported || WEXITSTATUS(status) != 0) {
        return testing::AssertionFailure() << "the platform did not start in the child";
    }
    return testing::AssertionSuccess();
}

} // namespace

TEST(HostileFilesWallClock, EachLoadsOrIsRefusedWithinItsTimeAndMemory) {
    // Does nothing when the directory already exists.
    std::filesystem::create_directories(kDir);
    for (const HostileFile &row : Rows()) {
        SCOPED_TRACE(row.what);
        const std::string path = kDir + (row.kind == Kind::Picture ? "file.png" : "file.ogg");
        // Removed first so no earlier run's file is left behind, above all a 4 GiB one.
        std::filesystem::remove(path);
        row.put(path);
        Outcome outcome;
        // Being an assertion, a crash or missing report ends the whole test here, and the rows
        // after it do not run.
        ASSERT_TRUE(LoadApart(row, path, outcome));
        // The bounds below are still checked for loads that went the wrong way, so one row can
        // report several failures.
        EXPECT_EQ(outcome.loaded, row.loads);
        EXPECT_LE(outcome.seconds, row.maxSeconds);
        EXPECT_LE(outcome.megabytes, row.maxMegabytes);
        // Only refused loads write a reason; the second LastLogLine call only builds the failure
        // message with the full line.
        if (!row.loads) {
            EXPECT_NE(LastLogLine(path).find(row.reason), std::string::npos)
                << "Log.txt: " << LastLogLine(path);
        }
        // Removed after each row so the next row starts from an empty path and no large file stays
        // on disk.
        std::filesystem::remove(path);
    }
}
