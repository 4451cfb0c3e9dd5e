/*
 * Checks that the window, drawing, image and sound calls return -1 and leave Log.txt unchanged
 * while the platform is not running: before any start, after an end, and after a start refused
 * because another copy holds the instance lock. ExpectWindowAndImagesInert holds the checks the
 * three cases share. ValidPng writes a real picture, so a refused load shows the platform's state
 * at work and not a bad file. LogSize is read before and after, so a single logged line fails the
 * test.
 */
#include "platform/Platform.h"
#include "platform/core/InstanceLock.h"
#include "platform/video/Video.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

std::string ValidPng() {
    std::filesystem::create_directories("not-running");
    const std::string path = "not-running/valid.png";
    // 128 x 64 is two 64 x 64 cells, as LoadImageCells below asks for with two cells of 64 x 64.
    SDL_Surface *surface = SDL_CreateRGBSurfaceWithFormat(0, 128, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    return path;
}

std::uintmax_t LogSize() {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size("Log.txt", error);
    // A Log.txt that does not exist yet counts as size 0, so the before-and-after comparison still
    // holds.
    return error ? 0 : size;
}

// Everything the window and image services offer, while nothing runs. The
// game loads every asset at a platform that failed to start: that must not
// fill the log with a line for each.
void ExpectWindowAndImagesInert() {
    const std::uintmax_t logSize = LogSize();
    EXPECT_FALSE(plat::IsRunning());
    EXPECT_EQ(plat::Renderer(), nullptr);
    EXPECT_EQ(plat::Window(), nullptr);
    EXPECT_EQ(SelectDrawTarget(kDrawTargetBackBuffer), -1);
    EXPECT_EQ(PresentFrame(), -1);
    EXPECT_EQ(PumpWindowMessages(), -1);
    EXPECT_EQ(ClearFrame(nullptr), -1);
    const ClearRect rect{0, 0, 10, 10};
    EXPECT_EQ(ClearFrame(&rect), -1);

    const std::string path = ValidPng();
    EXPECT_EQ(LoadImageFile(path.c_str(), 0), -1);
    // Both cells start at 5, so the test sees the call overwrite each one with -1.
    int cells[2] = {5, 5};
    EXPECT_EQ(LoadImageCells(path.c_str(), 2, 2, 1, 64, 64, cells, 0), -1);
    EXPECT_EQ(cells[0], -1);
    EXPECT_EQ(cells[1], -1);
    // Besides 0 and a negative, 1 and 2 are handles a run that has ended may have issued.
    for (const int handle : {0, -1, 1, 2}) {
        EXPECT_EQ(DrawImageAt(0, 0, handle, 1), -1);
        EXPECT_EQ(DrawImageCentered(0, 0, 1.0, 0.0, handle, 1, 0), -1);
        EXPECT_EQ(ReleaseImage(handle, 0), -1);
    }
    EXPECT_EQ(DrawBoxArea(0, 0, 10, 10, PackColor(255, 0, 0), 1), -1);
    EXPECT_EQ(SelectBlend(1, 150), -1);
    // In the after-the-end case SelectBlend(1, 100) ran before EndPlatform, so 255 here shows that
    // alpha was not kept.
    EXPECT_EQ(plat::BlendAlpha(), 255);
    EXPECT_EQ(LoadSoundFile("not-running/missing.ogg", 3, -1), -1);
    EXPECT_EQ(LogSize(), logSize);
    // Ending a platform that is not running still returns 0.
    EXPECT_EQ(EndPlatform(), 0);
}

} // namespace

// Before the start every operation fails without effect.
TEST(PlatformNotRunning, LoadsAndPresentationFail) {
    EXPECT_EQ(PresentFrame(), -1);
    EXPECT_EQ(PumpWindowMessages(), -1);
    EXPECT_EQ(LoadImageFile("image/title.png", 0), -1);
    EXPECT_EQ(LoadSoundFile("sounds/se/decision.ogg", 3, -1), -1);
    EXPECT_EQ(IsSoundPlaying(1), -1);
}

TEST(PlatformNotRunning, WindowAndImagesDoNothingBeforeTheStart) { ExpectWindowAndImagesInert(); }

TEST(PlatformNotRunning, WindowAndImagesDoNothingAfterTheEnd) {
    ASSERT_EQ(StartPlatform(), 0);
    ASSERT_GT(LoadImageFile(ValidPng().c_str(), 0), 0);
    ASSERT_EQ(SelectBlend(1, 100), 0);
    ASSERT_EQ(EndPlatform(), 0);
    ExpectWindowAndImagesInert();
}

TEST(PlatformNotRunning, WindowAndImagesDoNothingAfterARefusedStart) {
    plat::CInstanceLock otherCopy;
    // While this lock is held in the test's own process, StartPlatform sees another copy running.
    ASSERT_TRUE(otherCopy.Acquire());
    ASSERT_EQ(StartPlatform(), -1);
    ExpectWindowAndImagesInert();
}
