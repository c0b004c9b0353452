/*
 * Derives the per-user state folder from the environment and creates it on request. Path only
 * computes and touches no disk; MakePrivate reports its empty result as an error.
 */
#include "platform/core/StateDirectory.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace ot {

std::filesystem::path StateDirectory::Path() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr && state[0] == '/') return std::filesystem::path(state) / "oldtown";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return std::filesystem::path(home) / ".local" / "state" / "oldtown";
    return {};
}

bool StateDirectory::MakePrivate(const std::filesystem::path& dir, std::string& error) {
    if (dir.empty()) {
        error = "no state folder (neither XDG_STATE_HOME nor HOME is set)";
        return false;
    }
    std::filesystem::path built;
    for (const auto& part : dir) {
        built /= part;
        // mkdir makes one level at a time, so "/a/b" is built as "/", "/a", "/a/b". EEXIST is also
        // returned for a plain file, which the stat after the loop rules out for the final path.
        if (::mkdir(built.c_str(), 0700) == 0 || errno == EEXIST) continue;
        error = built.string() + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        error = dir.string() + " is not a folder";
        return false;
    }
    return true;
}

}  // namespace ot
