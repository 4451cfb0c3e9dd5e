/*
 * Keeps the run's two decoding budgets as running totals, which only RefillDecodingBudgets zeroes.
 * Pictures are refused whole when they would pass the budget, while the sound budget is given per
 * rate and taken afterwards.
 */
#include "platform/core/Core.h"

#include <algorithm>

namespace plat {
namespace {

std::uint64_t gPixelsTaken = 0;
std::uint64_t gSoundFramesTaken = 0;

} // namespace

bool TakePixels(std::uint64_t pixels) {
    // Testing against what is left rather than adding first cannot overflow. gPixelsTaken never
    // passes kPixelBudget, so the subtraction never wraps.
    if (pixels > kPixelBudget - gPixelsTaken) {
        return false;
    }
    gPixelsTaken += pixels;
    return true;
}

std::uint64_t SoundFramesLeft(int rate) {
    const std::uint64_t total = static_cast<std::uint64_t>(kSoundBudgetSeconds) *
                                static_cast<std::uint64_t>(std::max(rate, 0));
    // TakeSoundFrames takes without a check, so taken frames may pass the total, and the min keeps
    // the result at 0 instead of wrapping.
    return total - std::min(total, gSoundFramesTaken);
}

void TakeSoundFrames(std::uint64_t frames) { gSoundFramesTaken += frames; }

void RefillDecodingBudgets() {
    gPixelsTaken = 0;
    gSoundFramesTaken = 0;
}

} // namespace plat
