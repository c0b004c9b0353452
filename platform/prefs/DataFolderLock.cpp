/*
 * Makes the data folder, opens its lock file and tries an exclusive lock, handing the descriptor
 * to a DataFolderLock only when every step succeeded.
 */
#include "platform/prefs/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/PrivateFiles.h"

namespace ot {

std::filesystem::path DataFolderLock::FileIn(const std::filesystem::path& dataDirectory) {
    return dataDirectory / "oldtown.lock";
}

std::unique_ptr<DataFolderLock> DataFolderLock::Acquire(const std::filesystem::path& dataDirectory, Outcome& outcome,
                                                        std::string& error) {
    // Set first, so the early returns below report Failed without repeating it.
    outcome = Outcome::Failed;
    if (!PrivateFiles::MakeFolder(dataDirectory, error)) return nullptr;
    const std::filesystem::path file = FileIn(dataDirectory);
    // The file is never written, only locked; it is opened like every file of ours (no link, 0600).
    const int fd = PrivateFiles::OpenForWriting(file, 0, error);
    if (fd < 0) return nullptr;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved before close, which may overwrite errno.
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) {
            outcome = Outcome::HeldElsewhere;
            error = file.string() + " is locked by another game";
        } else {
            error = file.string() + " cannot be locked: " + std::strerror(err);
        }
        return nullptr;
    }
    outcome = Outcome::Held;
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

// Closing the descriptor releases the lock. The file itself stays on disk, so its presence does
// not mean that a game is running.
DataFolderLock::~DataFolderLock() {
    ::close(fd_);
}

}  // namespace ot
