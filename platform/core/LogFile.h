// Opening the game's Log.txt in the working folder for one copy of the game
// alone. The copy that opens it keeps an exclusive lock on the file for as
// long as it stays open, so a second copy started in the same folder finds
// it taken whatever its environment says, and leaves it as it was. Locking
// the log itself puts no new file in the player's folder.
#pragma once

#include <string>

namespace plat {

enum class LogOpening {
    Opened,            // open, locked and emptied
    Unusable,          // not a file the game may write: the game runs without a log
    HeldByAnotherCopy, // another copy of the game writes it: nothing touched
};

struct OpenedLog {
    LogOpening outcome = LogOpening::Unusable;
    int fd = -1; // open only when Opened
    // Unusable: why. Opened: why the lock could not be taken, empty when it
    // was (the log is written all the same).
    std::string problem;
};

// The working folder may hold anything under the log's name. A symbolic link
// could make the game overwrite a file of the player's elsewhere, and so
// could a hard link; a FIFO would block the game at its first line. Only a
// plain file with no other name is written.
OpenedLog OpenLogFile(const char *path);

} // namespace plat
