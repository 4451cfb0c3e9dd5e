#include "platform/Platform.h"
#include "tests/platform/GameWindow.h"
#include "tests/platform/LogFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// Without its user-wide lock the game still runs, but a copy in another
// folder would go unnoticed: the player hears it once, and Log.txt keeps it.
TEST(SecondCopy, AnUnusableUserWideLockIsToldAndTheGameRuns) {
    const std::string runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string missing = std::filesystem::absolute("no-such-runtime-dir").string();
    setenv("XDG_RUNTIME_DIR", missing.c_str(), 1);
    testing::internal::CaptureStderr();
    const bool started = StartGameWindow();
    const std::string said = testing::internal::GetCapturedStderr();
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);

    EXPECT_TRUE(started);
    EXPECT_EQ(said, "tavrelline: second-copy lock unusable (" + missing +
                        "/tavrelline.lock: No such file or directory); a copy in another folder "
                        "would go unnoticed\n");
    EXPECT_NE(LastLogLine("second-copy lock unusable"), "");
    EndPlatform();
}
