// Any bytes as a whole PNG image: a load either fails cleanly or gives an
// image that can be drawn and released.
#include "platform/Platform.h"
#include "tests/fuzz/FuzzPlatform.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const int image = LoadImageFile(fuzz::WriteInput(data, size, ".png").c_str(), 0);
    DrawImageAt(0, 0, image, 1);
    DrawImageCentered(320, 240, 0.5, 1.0, image, 0, 1);
    ReleaseImage(image, 0);
    ClearFrame(nullptr);
    return 0;
}
