#pragma once
// Where a run leaves what is worth keeping but not the player's data: its logs and crash reports.

#include <filesystem>
#include <string>

namespace ot {

/// The game's state folder under the XDG base directories.
class StateDirectory {
public:
    /// $XDG_STATE_HOME/oldtown (when that is absolute), else $HOME/.local/state/oldtown; empty
    /// when neither can be told.
    static std::filesystem::path Path();
    /// Creates `dir` and its missing parents, each readable by its owner only (0700); an existing
    /// folder is used as it is. False with `error` set when it cannot be had.
    static bool MakePrivate(const std::filesystem::path& dir, std::string& error);
};

}  // namespace ot
