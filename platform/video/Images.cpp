// Pictures: loaded from PNG files, cut into cells, drawn into the back buffer.
#include "platform/Platform.h"
#include "platform/core/Core.h"
#include "platform/core/HandleTable.h"
#include "platform/file/AssetFile.h"
#include "platform/file/PngReader.h"
#include "platform/video/Video.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

namespace plat {
namespace {

constexpr int kMaxImages = 4096;
// A scaled draw beyond this many pixels a side is refused: the software
// renderer makes a temporary surface of the scaled size.
constexpr double kLargestScaledSide = 8192.0;

struct Image {
    SDL_Texture *texture = nullptr;
    int width = 0;
    int height = 0;
};

CHandleTable<Image, kMaxImages> gImages;

Image *Find(int handle) { return IsRunning() ? gImages.Find(handle) : nullptr; }

void Destroy(const Image &image) { SDL_DestroyTexture(image.texture); }

// Reads and decodes the PNG file into 32-bit ARGB pixels.
bool ReadPng(const char *path, SurfacePtr &surface, std::string &reason) {
    std::vector<Uint8> bytes;
    PngSize size;
    if (!ReadAssetFile(path, bytes, reason) || !CheckPngLayout(bytes, size, reason)) {
        return false;
    }
    // Taken before decoding, whatever comes of it: the budget bounds the
    // time the loads take as well as the memory they hold.
    if (!TakePixels(std::uint64_t{size.width} * size.height)) {
        return Refuse("the pictures of this run would pass their budget of " +
                          std::to_string(kPixelBudget) + " pixels (" + std::to_string(size.width) +
                          " x " + std::to_string(size.height) + " in its header)",
                      reason);
    }
    return DecodePng(bytes, path, surface, reason);
}

void NotLoaded(const char *path, const std::string &reason) {
    ReportNotLoaded("picture", path, reason);
}

// The decoded file, or nothing once it has been reported. Nothing at all
// while the platform is not running: the game then loads everything at a
// platform that failed to start, and the start failure has been told
// already.
SurfacePtr LoadPng(const char *path) {
    SurfacePtr surface;
    std::string reason;
    if (MayLoad() && !ReadPng(path, surface, reason)) {
        NotLoaded(path, reason);
    }
    return surface;
}

// An image from the area of the surface; the handle, or -1.
int AddImage(SDL_Surface *surface, const SDL_Rect &area, const char *path) {
    auto *first = static_cast<Uint8 *>(surface->pixels) + area.y * surface->pitch + area.x * 4;
    SDL_Surface *view = SDL_CreateRGBSurfaceWithFormatFrom(
        first, area.w, area.h, 32, surface->pitch, SDL_PIXELFORMAT_ARGB8888);
    SDL_Texture *texture =
        view != nullptr ? SDL_CreateTextureFromSurface(Renderer(), view) : nullptr;
    SDL_FreeSurface(view);
    if (texture == nullptr) {
        NotLoaded(path, SDL_GetError());
        return -1;
    }
    const int handle = gImages.Add(Image{texture, area.w, area.h});
    if (handle < 0) {
        NotLoaded(path, "too many images");
        SDL_DestroyTexture(texture);
    }
    return handle;
}

bool CellsFit(const SDL_Surface *surface, int cellCount, int across, int down, int cellWidth,
              int cellHeight) {
    if (cellCount <= 0 || across <= 0 || down <= 0 || cellWidth <= 0 || cellHeight <= 0) {
        return false;
    }
    const long long gridWidth = static_cast<long long>(across) * cellWidth;
    const long long gridHeight = static_cast<long long>(down) * cellHeight;
    return static_cast<long long>(cellCount) <= static_cast<long long>(across) * down &&
           gridWidth <= surface->w && gridHeight <= surface->h;
}

// Blending as SelectBlend asks; an opaque copy otherwise, unless the draw
// itself blends by the image's alpha.
void PrepareTexture(SDL_Texture *texture, int transparent) {
    const bool blend = transparent != 0 || Blending();
    SDL_SetTextureBlendMode(texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetTextureAlphaMod(texture, BlendAlpha());
}

} // namespace

void ImagesEnd() { gImages.Clear(Destroy); }

} // namespace plat

using namespace plat;

int LoadImageFile(const char *path, int) {
    const SurfacePtr surface = LoadPng(path);
    if (!surface) {
        return -1;
    }
    return AddImage(surface.get(), SDL_Rect{0, 0, surface->w, surface->h}, path);
}

int LoadImageCells(const char *path, int cellCount, int cellsAcross, int cellsDown, int cellWidth,
                   int cellHeight, int *handles, int) {
    if (handles == nullptr) {
        return -1;
    }
    std::fill(handles, handles + std::max(cellCount, 0), -1);
    const SurfacePtr surface = LoadPng(path);
    if (!surface) {
        return -1;
    }
    if (!CellsFit(surface.get(), cellCount, cellsAcross, cellsDown, cellWidth, cellHeight) ||
        cellCount > gImages.FreeSlots()) {
        const std::string reason = std::to_string(surface->w) + " x " + std::to_string(surface->h) +
                                   " cannot hold " + std::to_string(cellCount) + " cells of " +
                                   std::to_string(cellWidth) + " x " + std::to_string(cellHeight) +
                                   ", " + std::to_string(cellsAcross) + " across";
        NotLoaded(path, reason);
        return -1;
    }
    int result = 0;
    for (int i = 0; i < cellCount && result == 0; ++i) {
        const SDL_Rect cell{(i % cellsAcross) * cellWidth, (i / cellsAcross) * cellHeight,
                            cellWidth, cellHeight};
        handles[i] = AddImage(surface.get(), cell, path);
        result = handles[i] > 0 ? 0 : -1;
    }
    if (result != 0) {
        for (int i = 0; i < cellCount; ++i) {
            ReleaseImage(handles[i], 0);
            handles[i] = -1;
        }
    }
    return result;
}

int ReleaseImage(int handle, int) {
    if (Find(handle) == nullptr) {
        return -1;
    }
    Destroy(*gImages.Remove(handle));
    return 0;
}

int DrawImageAt(int x, int y, int handle, int transparent) {
    const Image *image = Find(handle);
    if (image == nullptr) {
        return -1;
    }
    PrepareTexture(image->texture, transparent);
    const SDL_Rect area{x, y, image->width, image->height};
    return SDL_RenderCopy(Renderer(), image->texture, nullptr, &area) == 0 ? 0 : -1;
}

int DrawImageCentered(int x, int y, double scale, double angle, int handle, int transparent,
                      int mirror) {
    const Image *image = Find(handle);
    if (image == nullptr || !std::isfinite(scale) || !std::isfinite(angle)) {
        return -1;
    }
    // A negative scale turns the image through half a turn.
    if (scale < 0.0) {
        scale = -scale;
        angle += std::numbers::pi;
    }
    const double width = image->width * scale;
    const double height = image->height * scale;
    if (width > kLargestScaledSide || height > kLargestScaledSide) {
        return -1;
    }
    PrepareTexture(image->texture, transparent);
    const SDL_FRect area{static_cast<float>(x - width / 2.0), static_cast<float>(y - height / 2.0),
                         static_cast<float>(width), static_cast<float>(height)};
    const double degrees = angle * 180.0 / std::numbers::pi;
    const SDL_RendererFlip flip = mirror == 1 ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
    return SDL_RenderCopyExF(Renderer(), image->texture, nullptr, &area, degrees, nullptr, flip) ==
                   0
               ? 0
               : -1;
}
