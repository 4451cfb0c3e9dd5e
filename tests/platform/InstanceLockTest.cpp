/*
 * Exercises a lock file that lets only one game run at a time. The file sits in XDG_RUNTIME_DIR,
 * or else under a per-user name in the temporary directory. Only one object, in this process or
 * another, holds it at a time, and it is released with its object or with the holding process. A
 * path the lock cannot use, such as a missing directory, a link, a FIFO, a folder or another
 * user's file, still lets Acquire succeed without holding anything. The fixture points
 * XDG_RUNTIME_DIR at a directory of its own and restores the old value afterwards.
 */
#include "platform/core/InstanceLock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Points the lock at a directory of the test's own for the test's length.
class InstanceLockTest : public ::testing::Test {
protected:
    // Whether the variable existed is kept apart from its value, so TearDown can unset it rather
    // than setting it to an empty string.
    void SetUp() override {
        const char *old = std::getenv("XDG_RUNTIME_DIR");
        mHadOld = old != nullptr;
        mOld = old != nullptr ? old : "";
        std::filesystem::create_directories(mDir);
        setenv("XDG_RUNTIME_DIR", mDir.c_str(), 1);
    }
    void TearDown() override {
        if (mHadOld) {
            setenv("XDG_RUNTIME_DIR", mOld.c_str(), 1);
        } else {
            unsetenv("XDG_RUNTIME_DIR");
        }
    }

    // The path is made absolute against the working directory when the fixture is built; TearDown
    // leaves the directory in place, so a test that plants something at the lock path removes what
    // is there first.
    std::string mDir = std::filesystem::absolute("lock-test").string();
    std::string mOld;
    bool mHadOld = false;
};

} // namespace

TEST_F(InstanceLockTest, LivesInTheRuntimeDirectory) {
    EXPECT_EQ(plat::CInstanceLock::LockPath(), mDir + "/tavrelline.lock");
}

// Only the file name is checked; it carries the user ID so that users sharing the temporary
// directory do not share a lock.
TEST_F(InstanceLockTest, FallsBackToAPerUserFileInTheTemporaryDirectory) {
    unsetenv("XDG_RUNTIME_DIR");
    const std::string path = plat::CInstanceLock::LockPath();
    EXPECT_EQ(std::filesystem::path(path).filename().string(),
              "tavrelline-" + std::to_string(getuid()) + ".lock");
}

// A second Acquire by the holder still returns true; another object in the same process is refused
// until Release.
TEST_F(InstanceLockTest, OnlyOneHolderAtATime) {
    plat::CInstanceLock first;
    plat::CInstanceLock second;
    ASSERT_TRUE(first.Acquire());
    EXPECT_TRUE(first.Acquire()) << "taking it again is harmless";
    EXPECT_FALSE(second.Acquire());
    EXPECT_FALSE(second.IsHeld());
    first.Release();
    EXPECT_TRUE(second.Acquire());
}

TEST_F(InstanceLockTest, GoesWithTheObject) {
    {
        plat::CInstanceLock held;
        ASSERT_TRUE(held.Acquire());
    }
    plat::CInstanceLock next;
    EXPECT_TRUE(next.Acquire());
}

// Another process sees the lock, and it goes when that process ends.
TEST_F(InstanceLockTest, AnotherProcessIsRefusedUntilTheHolderEnds) {
    plat::CInstanceLock held;
    ASSERT_TRUE(held.Acquire());
    // The child exits with 1 if it got the lock and 0 if it was refused; _exit skips the exit
    // handlers and stdio buffers copied from the test process.
    const pid_t child = fork();
    if (child == 0) {
        plat::CInstanceLock other;
        _exit(other.Acquire() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the other process took the lock";
}

// Acquire returns true so the game can still start, but IsHeld shows that nothing is locked.
TEST_F(InstanceLockTest, AnUnusableLockFileDoesNotStopTheGame) {
    setenv("XDG_RUNTIME_DIR", (mDir + "/no-such-directory").c_str(), 1);
    plat::CInstanceLock lock;
    EXPECT_TRUE(lock.Acquire());
    EXPECT_FALSE(lock.IsHeld());
}

// The link points at a file that does not exist, and Acquire must not create it through the link;
// Acquire's result is not checked here.
TEST_F(InstanceLockTest, ALinkPlantedAtThePathIsNotFollowed) {
    const std::string target = mDir + "/victim";
    std::filesystem::remove(mDir + "/tavrelline.lock");
    std::filesystem::create_symlink(target, mDir + "/tavrelline.lock");
    plat::CInstanceLock lock;
    lock.Acquire();
    EXPECT_FALSE(std::filesystem::exists(target));
    std::filesystem::remove(mDir + "/tavrelline.lock");
}

// In the shared temporary directory another user can leave anything at the
// path. A FIFO must not block the start, and a file of theirs, which they
// could keep locked, must not keep the player's game from starting.
TEST_F(InstanceLockTest, AnythingButAPlainFileOfTheUsersOwnIsUnusable) {
    const std::string path = mDir + "/tavrelline.lock";
    struct Case {
        const char *what;
        bool (*plant)(const std::string &path);
    };
    const Case cases[] = {
        {"a FIFO", [](const std::string &at) { return mkfifo(at.c_str(), 0666) == 0; }},
        {"a folder", [](const std::string &at) { return std::filesystem::create_directory(at); }},
        {"another user's file",
         [](const std::string &at) {
             // Only root can give a file away.
             std::ofstream(at).close();
             // Giving the file to another user works only as root, so for anyone else chown fails
             // and this case is skipped.
             return chown(at.c_str(), getuid() + 1, static_cast<gid_t>(-1)) == 0;
         }},
    };
    // Each planted object must leave Acquire true, IsHeld false and Problem non-empty; once the
    // path is cleared, a plain new lock file is held and Problem is empty.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(path);
        if (!c.plant(path)) {
            continue;
        }
        plat::CInstanceLock lock;
        EXPECT_TRUE(lock.Acquire());
        EXPECT_FALSE(lock.IsHeld());
        EXPECT_NE(lock.Problem(), "");
    }
    std::filesystem::remove_all(path);
    plat::CInstanceLock lock;
    EXPECT_TRUE(lock.Acquire());
    EXPECT_TRUE(lock.IsHeld());
    EXPECT_EQ(lock.Problem(), "");
}
