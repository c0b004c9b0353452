/*
 * Moves the logs of earlier runs down one name each, opens a fresh one and lends its descriptor to
 * Log until the destructor takes it back.
 */
#include "platform/core/LogFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace ot {

std::unique_ptr<LogFile> LogFile::Open(const std::filesystem::path& dir, LogLevel level, std::string& error) {
    const std::filesystem::path file = dir / "oldtown.log";
    // Works from the oldest name down, so no log is overwritten before it has been moved: with
    // kKeptRuns at 3, .1 becomes .2 first, then oldtown.log becomes .1.
    for (int i = kKeptRuns - 1; i > 0; --i) {
        const std::filesystem::path older = file.string() + "." + std::to_string(i);
        const std::filesystem::path newer =
            i == 1 ? file : std::filesystem::path(file.string() + "." + std::to_string(i - 1));
        // rename(2) moves a symbolic link itself, never what it points at; a missing file is no loss.
        if (std::rename(newer.c_str(), older.c_str()) != 0 && errno != ENOENT) {
            error = "cannot keep " + newer.string() + ": " + std::strerror(errno);
        }
    }
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = file.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    Log::SetFile(fd, level);
    return std::unique_ptr<LogFile>(new LogFile(file, fd));
}

LogFile::~LogFile() {
    // Log lets go of the descriptor before it is closed, since the system may give the same number
    // to another file.
    Log::SetFile(-1, LogLevel::Debug);
    ::close(fd_);
}

}  // namespace ot
