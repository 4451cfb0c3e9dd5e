// Reading the game's PNG pictures, from the bytes of their files, into the
// 32-bit ARGB surfaces that images are made from.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {

// The largest picture side the game loads.
constexpr std::uint32_t kMaxPngSide = 4096;

struct PngSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// Checks the file before anything of it is decoded: its signature, a size in
// its header within 1 x 1 to kMaxPngSide a side, every chunk within the file
// up to the end chunk, and no more compressed pixel data than the header's
// rows could take. False, with the reason, for a file that fails; size holds
// the header's size whenever the file has a header.
bool CheckPngLayout(const std::vector<unsigned char> &bytes, PngSize &size, std::string &reason);

struct SurfaceFree {
    void operator()(SDL_Surface *surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Decodes a file that passed CheckPngLayout into a new ARGB8888 surface of
// its size; every form of PNG is read, a transparent palette entry or sample
// value becoming alpha. False, with libpng's reason, when it cannot.
// libpng's warnings go to Log.txt, in one line naming the file.
bool DecodePng(const std::vector<unsigned char> &bytes, const char *name, SurfacePtr &surface,
               std::string &reason);

} // namespace plat
