// One row of the hostile-file table: a file that a modified game folder may
// hold in place of a picture or a sound, whether it must load, and the most
// its load may cost.
#pragma once

#include <functional>
#include <string>

namespace hostile {

enum class Kind { Picture, Sound };

struct HostileFile {
    const char *what;
    Kind kind;
    // Writes the file at the path (a fixture made on the spot: nothing of
    // gigabytes is committed, and a huge file is a sparse one).
    std::function<void(const std::string &path)> put;
    bool loads;
    // When refused, the Log.txt line that names the file also holds this.
    const char *reason;
    double maxSeconds;
    // How far the load may raise the process's peak resident memory.
    long maxMegabytes;
};

} // namespace hostile
