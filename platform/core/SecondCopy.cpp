// The user-wide lock alone lives where XDG_RUNTIME_DIR says, so two copies
// started with different environments (a desktop launcher and a shell) would
// both pass it; the folder's lock on Log.txt keeps them from sharing a log.
#include "platform/core/Core.h"
#include "platform/core/InstanceLock.h"

#include <string>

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
        const std::string told = "second-copy lock unusable (" + gLock.Problem() +
                                 "); a copy in another folder would go unnoticed";
        LogLine("%s", told.c_str());
        TellPlayer("%s", told.c_str());
    }
    return true;
}

void ReleaseCopyLocks() { gLock.Release(); }

} // namespace plat
