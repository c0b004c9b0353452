#pragma once
// One game at a time per data folder: an advisory lock on "<folder>/oldtown.lock", held for as
// long as the holder lives and released by the kernel however the process ends.

#include <filesystem>
#include <memory>
#include <string>

namespace ot {

/// A held lock on a data folder; releasing it is dropping it.
class DataFolderLock {
public:
    enum class Outcome { Held, HeldElsewhere, Failed };
    /// Takes the folder's lock without waiting (making the folder, 0700, when needed). Null when
    /// another process holds it (HeldElsewhere) or the lock file cannot be used (Failed, `error` set).
    static std::unique_ptr<DataFolderLock> Acquire(const std::filesystem::path& dataDirectory, Outcome& outcome,
                                                   std::string& error);
    /// The lock file inside a data folder.
    static std::filesystem::path FileIn(const std::filesystem::path& dataDirectory);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    explicit DataFolderLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace ot
