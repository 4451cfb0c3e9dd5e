#include "platform/Platform.h"
#include "platform/core/HandleTable.h"
#include "tests/platform/GameWindow.h"
#include "tests/platform/OggFixture.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

struct Handles {
    int image;
    int font;
    int sound;
};

Handles LoadOneOfEach() {
    const std::string png = "handles.png";
    SDL_Surface *surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(surface, nullptr, 0xFFFF0000);
    IMG_SavePNG(surface, png.c_str());
    SDL_FreeSurface(surface);
    const std::string ogg = fixture::WriteOgg("handles.ogg", {});
    return {LoadImageFile(png.c_str(), 0), CreateFontToHandle(nullptr, 28, 0, -1, -1, -1, 0, -1),
            LoadSoundFile(ogg.c_str(), 3, -1)};
}

} // namespace

// The new start fills the same slots again; the old handles must not reach
// the new assets.
TEST(Handles, AHandleOfEachKindKeptOverARestartIsRefused) {
    ASSERT_TRUE(StartGameWindow());
    const Handles old = LoadOneOfEach();
    ASSERT_GE(old.image, 1);
    ASSERT_GE(old.font, 1);
    ASSERT_GE(old.sound, 1);
    EndPlatform();

    ASSERT_TRUE(StartGameWindow());
    const Handles now = LoadOneOfEach();
    EXPECT_EQ(DrawImageAt(0, 0, now.image, 1), 0);
    EXPECT_EQ(DrawTextFormatWithFont(0, 0, PackColor(255, 255, 255), now.font, "28"), 0);
    EXPECT_EQ(IsSoundPlaying(now.sound), 0);

    EXPECT_EQ(DrawImageAt(0, 0, old.image, 1), -1);
    EXPECT_EQ(DrawImageCentered(0, 0, 1.0, 0.0, old.image, 1, 0), -1);
    EXPECT_EQ(ReleaseImage(old.image, 0), -1);
    EXPECT_EQ(DrawTextFormatWithFont(0, 0, PackColor(255, 255, 255), old.font, "28"), -1);
    EXPECT_EQ(StartSound(old.sound, kPlayOnce, 1), -1);
    EXPECT_EQ(SetSoundLoopStart(0, old.sound), -1);
    EXPECT_EQ(HaltSound(old.sound), -1);
    EXPECT_EQ(IsSoundPlaying(old.sound), -1);
    EXPECT_EQ(IsSoundPlaying(now.sound), 0) << "the old handle reached the new sound";
    EndPlatform();
}

// One slot through every generation it has, up to the largest handles: each
// handle is new, names the slot only until the slot moves on, and a slot
// whose generations are spent issues nothing.
TEST(Handles, ASlotNeverIssuesAHandleTwice) {
    constexpr int kSlots = 4096;
    static plat::CHandleSlots<kSlots> slots;
    const int slot = kSlots - 1;
    int last = 0;
    for (int handle = slots.Issue(slot); handle != -1; handle = slots.Issue(slot)) {
        ASSERT_GT(handle, last);
        ASSERT_EQ(slots.SlotOf(handle), slot);
        slots.Retire(slot);
        ASSERT_EQ(slots.SlotOf(handle), -1);
        last = handle;
    }
    EXPECT_GT(last, INT_MAX - kSlots);
    slots.Retire(slot);
    EXPECT_EQ(slots.Issue(slot), -1);
    EXPECT_EQ(slots.SlotOf(last), -1);
    for (const int handle : {0, -1, INT_MIN, INT_MAX, 1}) {
        EXPECT_EQ(slots.SlotOf(handle), handle == 1 ? 0 : -1) << handle;
    }
}

// The table behind images, fonts and sounds: a slot emptied and filled again
// gives a new handle, the old one names nothing, and a full table takes
// nothing more until an item leaves; clearing hands every item back.
TEST(Handles, TheTableGivesEachItemItsOwnHandle) {
    plat::CHandleTable<int, 2> table;
    const int first = table.Add(10);
    const int second = table.Add(20);
    EXPECT_EQ(table.Add(30), -1);
    EXPECT_EQ(table.FreeSlots(), 0);

    EXPECT_EQ(table.Remove(first), 10);
    EXPECT_EQ(table.Remove(first), std::nullopt);
    const int third = table.Add(30);
    EXPECT_NE(third, first);
    EXPECT_EQ(table.SlotOf(third), 0);
    EXPECT_EQ(table.Find(first), nullptr);
    ASSERT_NE(table.Find(third), nullptr);
    EXPECT_EQ(*table.Find(third), 30);

    std::vector<int> released;
    table.Clear([&](int item) { released.push_back(item); });
    EXPECT_EQ(released, (std::vector<int>{30, 20}));
    EXPECT_EQ(table.Find(second), nullptr);
    EXPECT_EQ(table.FreeSlots(), 2);
}
