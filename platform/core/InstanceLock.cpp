#include "platform/core/InstanceLock.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

std::string CInstanceLock::LockPath() {
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] != '\0') {
        return std::string(runtime) + "/tavrelline.lock";
    }
    // The temporary directory is shared by every user: the name carries the
    // user so that one player's game does not block another's.
    std::error_code error;
    std::filesystem::path dir = std::filesystem::temp_directory_path(error);
    if (error) {
        dir = "/tmp";
    }
    return (dir / ("tavrelline-" + std::to_string(getuid()) + ".lock")).string();
}

bool CInstanceLock::Acquire() {
    if (IsHeld()) {
        return true;
    }
    mProblem.clear();
    const std::string path = LockPath();
    // In a shared directory another user could plant a link, a FIFO or a file
    // of their own that they then keep locked: none of them is used.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) {
        mProblem = path + ": " + std::strerror(errno);
        return true;
    }
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != geteuid()) {
        close(fd);
        mProblem = path + ": not a plain file of this user's own";
        return true;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        close(fd);
        if (error == EWOULDBLOCK) {
            return false;
        }
        mProblem = path + ": " + std::strerror(error);
        return true;
    }
    mFd = fd;
    return true;
}

void CInstanceLock::Release() {
    if (mFd >= 0) {
        flock(mFd, LOCK_UN);
        close(mFd);
        mFd = -1;
    }
}

} // namespace plat
