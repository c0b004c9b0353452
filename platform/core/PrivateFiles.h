#pragma once
// Files and folders the game writes for its player (saved data, settings, logs, screenshots,
// recordings): never through a symbolic link, readable by their user only, written whole or not
// at all. Every writer of such a file goes through here.

#include <filesystem>
#include <string>
#include <string_view>

namespace ot {

/// Safe creation and writing of the player's files. Errors come back as false (or -1) with
/// `error` set to a sentence naming the path.
class PrivateFiles {
public:
    /// Makes `dir` and any missing parents, each new folder 0700 whatever the umask; folders that
    /// already exist are left as they are. A symbolic link where a folder should be is refused.
    static bool MakeFolder(const std::filesystem::path& dir, std::string& error);
    /// Makes `dir` as MakeFolder does, then sets it to 0700 even if it existed (the game's own
    /// folder under $XDG_DATA_HOME, never a folder the player named).
    static bool MakeOwnFolder(const std::filesystem::path& dir, std::string& error);
    /// Opens `file` for writing (`flags` adds O_TRUNC, O_APPEND or O_EXCL), created 0600, without
    /// following a symbolic link at its name; the descriptor, or -1.
    static int OpenForWriting(const std::filesystem::path& file, int flags, std::string& error);
    /// Writes `bytes` to a new file beside `file`, flushes it to the disk and renames it over
    /// `file`, so a crash leaves either the old file or the new one. A link at `file` is refused.
    static bool WriteAtomically(const std::filesystem::path& file, std::string_view bytes, std::string& error);
    /// True when `path` itself (not what it points to) is a symbolic link.
    static bool IsSymlink(const std::filesystem::path& path);
};

}  // namespace ot
