// The handles of one service's table: images, fonts or sounds. A handle names
// a slot of the table and the generation that slot was in when the handle was
// issued. A slot moves to its next generation whenever what it held goes, by
// a release or at EndPlatform, and the generations last as long as the
// program: a handle kept after its asset went names nothing, even once the
// slot holds another asset, and even after a new StartPlatform.
//
// Handles are positive ints; 0 and -1 never name anything.
#pragma once

#include <array>
#include <climits>
#include <cstddef>

namespace plat {

template <int kSlots> class CHandleSlots {
public:
    static_assert(kSlots > 0 && kSlots < INT_MAX / 2);

    // The handle of the slot's present generation, or -1 when the slot has
    // used up every generation that a positive int can tell apart; such a
    // slot must not be filled again.
    int Issue(int slot) const {
        const int generation = mGenerations[static_cast<std::size_t>(slot)];
        return generation <= kLastGeneration ? generation * kSlots + slot + 1 : -1;
    }

    // The slot that the handle names in the slot's present generation, or -1.
    int SlotOf(int handle) const {
        if (handle <= 0) {
            return -1;
        }
        const int slot = (handle - 1) % kSlots;
        const int generation = (handle - 1) / kSlots;
        return generation <= kLastGeneration &&
                       generation == mGenerations[static_cast<std::size_t>(slot)]
                   ? slot
                   : -1;
    }

    // Every handle issued for the slot so far names nothing from now on.
    void Retire(int slot) {
        int &generation = mGenerations[static_cast<std::size_t>(slot)];
        if (generation <= kLastGeneration) {
            ++generation;
        }
    }

private:
    // The highest generation whose handles all fit below INT_MAX.
    static constexpr int kLastGeneration = (INT_MAX - kSlots) / kSlots;

    std::array<int, kSlots> mGenerations{};
};

} // namespace plat
