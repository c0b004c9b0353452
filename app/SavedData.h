#pragma once
// Opening the player's saved data for a run: the game takes its data folder's lock and the
// store; a sub-command only the store. Both stop, with a message, rather than touch data that
// another program is using.

#include <memory>
#include <optional>

#include "app/CommandLine.h"
#include "platform/prefs/DataFolderLock.h"
#include "platform/prefs/SqlitePreferenceStore.h"

namespace ot {

/// The saved data of one run of the executable.
class SavedData {
public:
    /// For a game: tightens our own folder, takes the folder's lock (kept in `lock` for the run),
    /// opens and installs the store. The exit code when no game may start (the message printed).
    static std::optional<int> OpenForGame(const CommandLine& cl, std::unique_ptr<DataFolderLock>& lock);
    /// For a sub-command (it may run beside a game): the store, or null with the message printed.
    static std::unique_ptr<SqlitePreferenceStore> OpenForCommand(const CommandLine& cl);
};

}  // namespace ot
