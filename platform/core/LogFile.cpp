/*
 * Opens Log.txt without emptying it, turns away anything but a plain file with one name, then
 * takes the lock and only then truncates. A copy that finds the lock held therefore closes the
 * file untouched. A lock that fails for any other reason still gives an opened, emptied log, with
 * the reason in problem. Every refusal closes the descriptor through Unusable, whose result keeps
 * the default Unusable outcome.
 */
#include "platform/core/LogFile.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {
namespace {

std::string CannotWrite(int error) {
    return std::string("cannot be written (") + std::strerror(error) + ")";
}

OpenedLog Unusable(int fd, std::string why) {
    if (fd >= 0) {
        close(fd);
    }
    OpenedLog log;
    log.problem = std::move(why);
    return log;
}

} // namespace

OpenedLog OpenLogFile(const char *path) {
    // No O_TRUNC: a second copy must find the lock before anything changes.
    const int fd = open(path, O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        // A FIFO without a reader cannot be opened for writing at all.
        return Unusable(-1, errno == ELOOP   ? "is a link"
                            : errno == ENXIO ? "is not a plain file"
                                             : CannotWrite(errno));
    }
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        return Unusable(fd, "is not a plain file");
    }
    if (status.st_nlink > 1) {
        return Unusable(fd, "has more than one hard link");
    }
    OpenedLog log;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            close(fd);
            log.outcome = LogOpening::HeldByAnotherCopy;
            return log;
        }
        // No return here: the log is still emptied and written, only without the folder's lock.
        log.problem = std::string("cannot be locked (") + std::strerror(errno) + ")";
    }
    if (ftruncate(fd, 0) != 0) {
        return Unusable(fd, CannotWrite(errno));
    }
    log.outcome = LogOpening::Opened;
    log.fd = fd;
    return log;
}

} // namespace plat
