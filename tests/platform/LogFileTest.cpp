#include "platform/core/LogFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

const std::string kDir = std::filesystem::absolute("log-file-test").string();
const std::string kLog = kDir + "/Log.txt";
const std::string kOther = kDir + "/the player's file";
constexpr const char *kWords = "the player's own words\n";

std::string Content(const std::string &path) {
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

void Write(const std::string &path) { std::ofstream(path) << kWords; }

} // namespace

// The log is emptied only once this copy holds its lock: a second copy in
// the folder, or a log that is another name for a file of the player's, is
// left exactly as it was.
TEST(LogFile, EmptiedOnlyWhenThisCopyAloneMayWriteIt) {
    const struct {
        const char *what;
        int (*plant)(); // what is at the path; another copy's open log, or -1
        plat::LogOpening outcome;
        const char *leftInLog;
    } cases[] = {
        {"a plain file",
         [] {
             Write(kLog);
             return -1;
         },
         plat::LogOpening::Opened, ""},
        {"a log another copy holds",
         [] {
             Write(kLog);
             const int otherCopy = open(kLog.c_str(), O_WRONLY | O_CLOEXEC);
             flock(otherCopy, LOCK_EX | LOCK_NB);
             return otherCopy;
         },
         plat::LogOpening::HeldByAnotherCopy, kWords},
        {"a hard link to the player's file",
         [] {
             Write(kOther);
             std::filesystem::create_hard_link(kOther, kLog);
             return -1;
         },
         plat::LogOpening::Unusable, kWords},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(kDir);
        std::filesystem::create_directories(kDir);
        const int otherCopy = c.plant();
        const plat::OpenedLog log = plat::OpenLogFile(kLog.c_str());
        EXPECT_EQ(log.outcome, c.outcome);
        EXPECT_EQ(Content(kLog), c.leftInLog);
        EXPECT_EQ(log.fd >= 0, c.outcome == plat::LogOpening::Opened);
        if (log.fd >= 0) {
            const int next = open(kLog.c_str(), O_WRONLY | O_CLOEXEC);
            EXPECT_NE(flock(next, LOCK_EX | LOCK_NB), 0) << "the log is not locked";
            close(next);
            close(log.fd);
        }
        if (otherCopy >= 0) {
            close(otherCopy);
        }
    }
    std::filesystem::remove_all(kDir);
}
