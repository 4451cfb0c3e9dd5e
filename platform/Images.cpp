// Placeholder until the image service lands.
#include "platform/Internal.h"
#include "platform/Platform.h"

namespace plat {
void ImagesStart() {}
void ImagesEnd() {}
// Full opacity, whatever SelectBlend asked for.
Uint8 BlendAlpha() { return 255; }
} // namespace plat

// Returns -1, the failed-handle value, for every file.
int LoadImageFile(const char*, int) { return -1; }
int LoadImageCells(const char*, int count, int, int, int, int, int* handles, int) {
    // Fills all count handles with -1, so both frames of a strip read as failed.
    for (int i = 0; handles != nullptr && i < count; ++i) {
        handles[i] = -1;
    }
    return -1;
}
int ReleaseImage(int, int) { return -1; }
int DrawImageAt(int, int, int, int) { return -1; }
int DrawImageCentered(int, int, double, double, int, int, int) { return -1; }
int DrawBoxArea(int, int, int, int, unsigned int, int) { return -1; }
int SelectBlend(int, int) { return 0; }
// Keeps the low eight bits of each channel as 0xRRGGBB: PackColor(255, 128, 300) gives 0xFF802C,
// since 300 & 255 is 44.
unsigned int PackColor(int r, int g, int b) {
    return (static_cast<unsigned int>(r & 255) << 16) | (static_cast<unsigned int>(g & 255) << 8) |
           static_cast<unsigned int>(b & 255);
}
