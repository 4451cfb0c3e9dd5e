// Keeps a second copy of the game from running for the same user: an
// advisory lock on a file in the user's runtime directory (XDG_RUNTIME_DIR),
// or in the temporary directory when that is unset. The system drops the lock
// when the process ends, however it ends, so a crash never leaves it behind.
#pragma once

#include <string>

namespace plat {

class CInstanceLock {
public:
    CInstanceLock() = default;
    ~CInstanceLock() { Release(); }
    CInstanceLock(const CInstanceLock &) = delete;
    CInstanceLock &operator=(const CInstanceLock &) = delete;

    // True when this object now holds the lock, or when the lock file is
    // unusable (then no copy can hold it, and the game still runs; Problem
    // says why). False while another holder, in this process or another, has
    // it.
    bool Acquire();
    void Release();
    bool IsHeld() const { return mFd >= 0; }
    // Why the last Acquire found the lock file unusable; empty when it did not.
    const std::string &Problem() const { return mProblem; }

    // The lock file's path, from the environment as it is now.
    static std::string LockPath();

private:
    int mFd = -1;
    std::string mProblem;
};

} // namespace plat
