// Writes small hostile pictures, made by the tests' own fixture code, into
// the folder given: seeds for the picture fuzzers, each within their 64 KB
// input limit.
#include "tests/platform/FixtureFile.h"
#include "tests/platform/HostilePng.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t kMaxSeedBytes = 65536;

std::vector<std::pair<std::string, hostile::Bytes>> Seeds() {
    return {
        {"zeros-behind-1x1.png", hostile::ZeroIdatBomb({1, 1}, 60'000)},
        // Within the bound: zeros go on for megabytes after the rows.
        {"zeros-after-the-rows.png", hostile::ZeroIdatBomb({64, 64}, 16'000)},
        {"zeros-after-the-rows-interlaced.png",
         hostile::ZeroIdatBomb({64, 64, 8, PNG_COLOR_TYPE_RGBA, 1}, 16'000)},
        {"compressed-text.png", hostile::TextBombs("zTXt", 4)},
        {"international-text.png", hostile::TextBombs("iTXt", 4)},
        {"colour-profiles.png", hostile::ProfileBombs(4)},
        {"damaged-chunks.png", hostile::DamagedChunks(2000)},
        {"stored-interlaced.png", hostile::StoredNoise({64, 32, 8, PNG_COLOR_TYPE_RGBA, 1})},
        {"fixed-codes.png", hostile::FixedCodeNoise({64, 64, 16, PNG_COLOR_TYPE_RGBA})},
        {"flushed-every-row.png", hostile::FlushedEveryRow({1, 1024, 1, PNG_COLOR_TYPE_GRAY, 1})},
    };
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s folder\n", argv[0]);
        return 2;
    }
    std::filesystem::create_directories(argv[1]);
    int status = 0;
    for (const auto &[name, bytes] : Seeds()) {
        if (bytes.size() > kMaxSeedBytes) {
            std::fprintf(stderr, "%s: %zu bytes, over the fuzzers' limit\n", name.c_str(),
                         bytes.size());
            status = 1;
        }
        fixture::WriteBytes(std::string(argv[1]) + "/" + name, bytes);
    }
    return status;
}
