#include "platform/Platform.h"

#include <gtest/gtest.h>

// Before the start every operation fails without effect.
TEST(PlatformNotRunning, LoadsAndPresentationFail) {
    EXPECT_EQ(PresentFrame(), -1);
    EXPECT_EQ(PumpWindowMessages(), -1);
    EXPECT_EQ(LoadImageFile("image/title.png", 0), -1);
    EXPECT_EQ(LoadSoundFile("sounds/se/decision.ogg", 3, -1), -1);
    EXPECT_EQ(IsSoundPlaying(1), -1);
}
