#include "tests/fuzz/FuzzPlatform.h"

#include "platform/Platform.h"
#include "platform/core/Core.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace fuzz {

// Each fuzzing process gets a directory of its own: targets run side by
// side, and the platform refuses a second copy that shares its lock.
const std::string &ScratchDirectory() {
    static const std::string directory = [] {
        const char *base = std::getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/tav-fuzz-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("fuzz: no scratch directory");
            std::abort();
        }
        return pattern;
    }();
    return directory;
}

void Start() {
    if (StartPlatform() != 0) {
        std::fprintf(stderr, "fuzz: the platform does not start (see Log.txt)\n");
        std::abort();
    }
    SelectDrawTarget(kDrawTargetBackBuffer);
}

void RestartPlatform() {
    EndPlatform();
    Start();
}

const std::string &WriteInput(const std::uint8_t *data, std::size_t size, const char *extension) {
    // Each input is as a run of its own to the decoding budgets, which a
    // fuzzer's endless loads would otherwise soon use up.
    plat::RefillDecodingBudgets();
    static std::string path;
    path = ScratchDirectory() + "/input" + extension;
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || (size > 0 && std::fwrite(data, 1, size, file) != size)) {
        std::perror("fuzz: cannot write the input");
        std::abort();
    }
    std::fclose(file);
    return path;
}

} // namespace fuzz

// libFuzzer calls this once, before the first input.
extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("XDG_RUNTIME_DIR", fuzz::ScratchDirectory().c_str(), 1);
    SetScreenMode(640, 480, 16, 60);
    fuzz::Start();
    // The sound thread keeps running until the platform ends; it must end
    // before the layer's own tables go with the program.
    std::atexit([] { EndPlatform(); });
    return 0;
}
