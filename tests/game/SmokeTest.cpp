/*
 * Makes PresentFrame fail on its first call, so WinMain must return 0 at once.
 */
#include "frame/WinMain.h"
#include "tests/support/RecordingPlatform.h"

#include <gtest/gtest.h>

TEST(Smoke, FailedStartEndsAtOnce) {
    standin::Reset();
    standin::QueueResults("PresentFrame", {-1});
    EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 1), 0);
}
