// The one table of loaded assets behind the handles the game holds: images,
// fonts and sounds each keep theirs in one. An item sits in a slot, and its
// handle names the slot in that slot's present generation (HandleSlots.h),
// so a handle kept after its item went names nothing, even once the slot
// holds another item, and even after a new StartPlatform.
//
// The table holds the items and the handles; what an item owns (a texture, a
// font) is freed by the service, which gets each item back as it leaves.
#pragma once

#include "platform/core/HandleSlots.h"

#include <array>
#include <cstddef>
#include <optional>
#include <utility>

namespace plat {

template <typename T, int kSlots> class CHandleTable {
public:
    // Puts the item in the lowest free slot; its handle, or -1 when every
    // slot is taken.
    int Add(T item) {
        for (int slot = 0; slot < kSlots; ++slot) {
            if (Usable(slot)) {
                At(slot) = std::move(item);
                return mHandles.Issue(slot);
            }
        }
        return -1;
    }

    // The item the handle names, or null.
    T *Find(int handle) {
        const int slot = SlotOf(handle);
        return slot >= 0 ? &*At(slot) : nullptr;
    }
    const T *Find(int handle) const { return const_cast<CHandleTable *>(this)->Find(handle); }

    // The slot of the item the handle names, or -1: 0 .. kSlots-1, for a
    // service that keeps more per slot elsewhere (the mixer, the sounds).
    int SlotOf(int handle) const {
        const int slot = mHandles.SlotOf(handle);
        return slot >= 0 && At(slot).has_value() ? slot : -1;
    }

    // Takes the item out and hands it back; nothing for a handle that names
    // nothing. The handle names nothing from now on.
    std::optional<T> Remove(int handle) {
        const int slot = SlotOf(handle);
        if (slot < 0) {
            return std::nullopt;
        }
        return Take(slot);
    }

    // Takes every item out, handing each to release, oldest slot first.
    template <typename Release> void Clear(Release release) {
        for (int slot = 0; slot < kSlots; ++slot) {
            if (At(slot).has_value()) {
                T item = Take(slot);
                release(item);
            }
        }
    }

    // How many more items fit.
    int FreeSlots() const {
        int free = 0;
        for (int slot = 0; slot < kSlots; ++slot) {
            free += Usable(slot) ? 1 : 0;
        }
        return free;
    }

private:
    std::optional<T> &At(int slot) { return mItems[static_cast<std::size_t>(slot)]; }
    const std::optional<T> &At(int slot) const { return mItems[static_cast<std::size_t>(slot)]; }

    // Free, and not worn out by every generation a handle can tell apart.
    bool Usable(int slot) const { return !At(slot).has_value() && mHandles.Issue(slot) > 0; }

    T Take(int slot) {
        T item = std::move(*At(slot));
        At(slot).reset();
        mHandles.Retire(slot);
        return item;
    }

    std::array<std::optional<T>, kSlots> mItems{};
    CHandleSlots<kSlots> mHandles;
};

} // namespace plat
