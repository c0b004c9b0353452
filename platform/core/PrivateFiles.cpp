/*
 * Creates folders and files with direct system calls and turns failures into sentences for the
 * caller. MakeFolder looks for missing folders from the inside out, then makes them from the
 * outside in. WriteAtomically fills a temporary file through OpenForWriting, flushes it, renames
 * it over the target and flushes the folder, in that order, so the real name never refers to a
 * half-written file.
 */
#include "platform/core/PrivateFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace ot {

namespace {

// An open with O_NOFOLLOW fails with ELOOP on a link, and callers that find a link themselves pass
// ELOOP to get the same sentence; `what` is then unused and may be empty.
std::string Why(const std::filesystem::path& path, const char* what, int err) {
    if (err == ELOOP) return path.string() + " is a symbolic link; it is not followed";
    return path.string() + " " + what + ": " + std::strerror(err);
}

// Makes one folder 0700 (mkdir's mode is cut by the umask, chmod is not); an existing one is kept.
bool MakeOne(const std::filesystem::path& dir, std::string& error) {
    if (::mkdir(dir.c_str(), 0700) == 0) {
        if (::chmod(dir.c_str(), 0700) != 0) {
            error = Why(dir, "cannot be made private", errno);
            return false;
        }
        return true;
    }
    // Saved because the lstat below may overwrite errno.
    const int err = errno;
    struct stat st {};
    // The folder may have appeared since MakeFolder looked, for instance made by another process;
    // that counts as success if it is a real folder.
    if (err == EEXIST && ::lstat(dir.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return true;
        error = S_ISLNK(st.st_mode) ? Why(dir, "", ELOOP) : dir.string() + " is not a folder";
        return false;
    }
    error = Why(dir, "cannot be made", err);
    return false;
}

}  // namespace

bool PrivateFiles::IsSymlink(const std::filesystem::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool PrivateFiles::MakeFolder(const std::filesystem::path& dir, std::string& error) {
    if (dir.empty()) return true;
    // From the outermost missing folder inwards, so each one made is made 0700.
    std::vector<std::filesystem::path> missing;
    // Climbs to the nearest path that exists: for a/b/c where only a exists, the list becomes
    // a/b/c, a/b, and is later walked in reverse.
    for (std::filesystem::path p = dir; !p.empty(); p = p.parent_path()) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) == 0) {
            if (p == dir && S_ISLNK(st.st_mode)) {
                error = Why(p, "", ELOOP);
                return false;
            }
            break;
        }
        missing.push_back(p);
        // The root is its own parent, so the climb would not end without this.
        if (p == p.parent_path()) break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (!MakeOne(*it, error)) return false;
    }
    struct stat st {};
    // Also catches a plain file already at `dir`: the climb stops there at once and nothing is
    // made.
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        error = dir.string() + " is not a folder";
        return false;
    }
    return true;
}

bool PrivateFiles::MakeOwnFolder(const std::filesystem::path& dir, std::string& error) {
    if (!MakeFolder(dir, error)) return false;
    // Going through a descriptor ties the mode change to the folder that was opened, even if its
    // name is later given to something else.
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        error = Why(dir, "cannot be opened", errno);
        return false;
    }
    const bool ok = ::fchmod(fd, 0700) == 0;
    // Read before close, which may change errno.
    const int err = errno;
    ::close(fd);
    if (!ok) error = Why(dir, "cannot be made private", err);
    return ok;
}

int PrivateFiles::OpenForWriting(const std::filesystem::path& file, int flags, std::string& error) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | flags, 0600);
    if (fd < 0) {
        error = Why(file, "cannot be written", errno);
        return -1;
    }
    struct stat st {};
    // O_NOFOLLOW does not keep out devices and other special files. Checking the descriptor
    // instead of the name tests the very file that was opened.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = file.string() + " is not a regular file";
        return -1;
    }
    return fd;
}

bool PrivateFiles::WriteAtomically(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
    if (IsSymlink(file)) {
        error = Why(file, "", ELOOP);
        return false;
    }
    // Placed beside the target because rename cannot cross file systems; the process id keeps two
    // running games from sharing a temporary file.
    std::filesystem::path temp = file;
    temp += ".tmp-" + std::to_string(::getpid());
    ::unlink(temp.c_str());  // a leftover of a crashed write (never a link we would follow: O_EXCL)
    const int fd = OpenForWriting(temp, O_EXCL, error);
    if (fd < 0) return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than offered, so each round resumes at `done`: if 4096 of
        // 10000 bytes go out, the next call offers 5904.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = Why(file, "cannot be written", errno);
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    // Flushed before the rename, so the new name cannot reach the disk ahead of its contents.
    const bool synced = ::fsync(fd) == 0;
    const int syncErr = errno;
    // close comes first in the test so that it runs even when the flush failed; syncErr keeps the
    // flush's reason from being overwritten.
    if (::close(fd) != 0 || !synced) {
        error = Why(file, "cannot be flushed to the disk", synced ? errno : syncErr);
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        error = Why(file, "cannot be replaced", errno);
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself reaches the disk with its folder.
    const std::filesystem::path parent = file.has_parent_path() ? file.parent_path() : ".";
    // The new file is already in place here, so failing to open or flush the folder does not turn
    // the result into an error.
    if (const int dfd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

}  // namespace ot
