// Boxes, the clearing of the back buffer, and the blending that every draw
// of a picture, a box or a text shares.
#include "platform/Platform.h"
#include "platform/video/Video.h"

#include <algorithm>

namespace plat {
namespace {

struct BlendState {
    bool blending = false;
    Uint8 alpha = 255;
};

BlendState gBlend;

// The part of left <= x < right, top <= y < bottom that lies on the frame;
// false when none does. Clamped before any size is taken, so that far-off
// corners cannot overflow it.
bool ClampToFrame(int left, int top, int right, int bottom, SDL_Rect &area) {
    const SDL_Point frame = FrameSize();
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, frame.x);
    bottom = std::min(bottom, frame.y);
    if (right <= left || bottom <= top) {
        return false;
    }
    area = {left, top, right - left, bottom - top};
    return true;
}

int FillBox(int left, int top, int right, int bottom) {
    SDL_Rect area;
    if (!ClampToFrame(left, top, right, bottom, area)) {
        return 0;
    }
    return SDL_RenderFillRect(Renderer(), &area) == 0 ? 0 : -1;
}

} // namespace

void ResetBlending() { gBlend = BlendState{}; }

bool Blending() { return gBlend.blending; }

Uint8 BlendAlpha() { return gBlend.blending ? gBlend.alpha : Uint8{255}; }

} // namespace plat

using namespace plat;

int ClearFrame(const ClearRect *rect) {
    if (!IsRunning()) {
        return -1;
    }
    SDL_SetRenderDrawBlendMode(Renderer(), SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(Renderer(), 0, 0, 0, 255);
    if (rect == nullptr) {
        return SDL_RenderClear(Renderer()) == 0 ? 0 : -1;
    }
    return FillBox(rect->left, rect->top, rect->right, rect->bottom);
}

int DrawBoxArea(int x1, int y1, int x2, int y2, unsigned int colour, int fill) {
    if (!IsRunning()) {
        return -1;
    }
    SDL_Renderer *renderer = Renderer();
    SDL_SetRenderDrawBlendMode(renderer,
                               gBlend.blending ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(colour >> 16),
                           static_cast<Uint8>(colour >> 8), static_cast<Uint8>(colour),
                           BlendAlpha());
    if (fill != 0 || x2 <= x1 || y2 <= y1) {
        return FillBox(x1, y1, x2, y2);
    }
    // The outline is the box's own edge pixels, so an edge off the screen
    // stays unseen; each pixel is drawn once, so a blended outline is even.
    int result = FillBox(x1, y1, x2, y1 + 1);
    if (y2 - 1 > y1) {
        result |= FillBox(x1, y2 - 1, x2, y2);
        result |= FillBox(x1, y1 + 1, x1 + 1, y2 - 1);
        if (x2 - 1 > x1) {
            result |= FillBox(x2 - 1, y1 + 1, x2, y2 - 1);
        }
    }
    return result == 0 ? 0 : -1;
}

int SelectBlend(int mode, int param) {
    if (!IsRunning() || (mode != 0 && mode != 1)) {
        return -1;
    }
    gBlend.blending = mode == 1;
    gBlend.alpha = static_cast<Uint8>(std::clamp(param, 0, 255));
    return 0;
}
