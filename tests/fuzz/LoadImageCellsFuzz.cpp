// Any bytes as an animation strip, cut the way the game cuts its strips: two
// 64 x 64 cells side by side.
#include "platform/Platform.h"
#include "tests/fuzz/FuzzPlatform.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    int cells[2] = {0, 0};
    LoadImageCells(fuzz::WriteInput(data, size, ".png").c_str(), 2, 2, 1, 64, 64, cells, 0);
    for (int cell : cells) {
        DrawImageCentered(320, 240, 1.0, 0.0, cell, 1, 1);
        ReleaseImage(cell, 0);
    }
    ClearFrame(nullptr);
    return 0;
}
