// Reads assetlist/asset-files.txt, the one list of the game's picture and sound
// files that the tests, the benchmarks and tools/assetgen share.
#pragma once

#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

namespace assetlist {

struct File {
    std::string kind; // picture, strip, item, loop, music or effect
    std::string path; // as the game opens it, from the repository root
};

inline bool KnownKind(const std::string &kind) {
    for (const char *known : {"picture", "strip", "item", "loop", "music", "effect"}) {
        if (kind == known) {
            return true;
        }
    }
    return false;
}

// The files in the list's order. Empty, with a line on stderr that says why,
// when the list cannot be read or a line is not a known kind and a path.
inline std::vector<File> Read(const std::string &listPath) {
    std::ifstream list(listPath);
    if (!list) {
        std::fprintf(stderr, "%s: cannot be read\n", listPath.c_str());
        return {};
    }
    std::vector<File> files;
    std::string line;
    for (int number = 1; std::getline(list, line); ++number) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        File file;
        std::string extra;
        const bool twoFields = (fields >> file.kind >> file.path) && !(fields >> extra);
        if (!twoFields || !KnownKind(file.kind)) {
            std::fprintf(stderr, "%s:%d: not a kind and a path: %s\n", listPath.c_str(), number,
                         line.c_str());
            return {};
        }
        files.push_back(file);
    }
    return files;
}

} // namespace assetlist
