// The user-wide lock alone lives where XDG_RUNTIME_DIR says, so two copies
// started with different environments (a desktop launcher and a shell) would
// both pass it; the folder's lock on Log.txt keeps them from sharing a log.
#include "platform/core/Core.h"
#include "platform/core/InstanceLock.h"

namespace plat {
namespace {

CInstanceLock gLock;

void TellAlreadyRunning() { TellPlayer("the game is already running"); }

} // namespace

bool TakeCopyLocks() {
    // The user-wide lock comes first: a copy it refuses never opens the log.
    if (!gLock.Acquire()) {
        TellAlreadyRunning();
        return false;
    }
    if (!OpenLog()) {
        gLock.Release();
        TellAlreadyRunning();
        return false;
    }
    if (!gLock.Problem().empty()) {
        const char *problem = gLock.Problem().c_str();
        LogLine("second-copy lock unusable (%s); a copy in another folder would go unnoticed",
                problem);
        TellPlayer("second-copy lock unusable (%s); a copy in another folder would go unnoticed",
                   problem);
    }
    return true;
}

void ReleaseCopyLocks() { gLock.Release(); }

} // namespace plat
