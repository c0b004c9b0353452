/*
 * Finds the player's data folder and opens the preference store in it, for a game or for a
 * sub-command. A game takes the folder's lock first, then opens the store and hands it to Prefs; a
 * sub-command skips the lock and gets the store back as its own. A store in use by another program
 * ends both with a message. When the store fails to open for another reason, a game plays on
 * unsaved while a sub-command gets null.
 */
#include "app/SavedData.h"

#include <cstdio>

#include "platform/core/Log.h"
#include "platform/core/PrivateFiles.h"

namespace ot {

namespace {

std::filesystem::path DataFolder(const CommandLine& cl) {
    const std::filesystem::path dir = Prefs::DataDirectory(cl.dataDir);
    // Our own folder under $XDG_DATA_HOME is private; a folder named by --data-dir is the player's.
    if (cl.dataDir.empty()) {
        std::string error;
        // A failure here is only logged and the path is returned all the same, so the caller goes
        // on to try the lock or the store.
        if (!PrivateFiles::MakeOwnFolder(dir, error)) Log::Error("saved data folder: ", error);
    }
    return dir;
}

// Printed before the game's texts are set up, so each message is given in Chinese, then in English.
constexpr const char* kInUse = "存档正被另一个程序使用，请关闭它后再试：";
constexpr const char* kAlreadyRunning = "老城已经在这个存档文件夹运行：";

void SayInUse(const std::filesystem::path& file) {
    std::fprintf(
        stderr, "oldtown: %s%s\noldtown: the saved data %s is in use by another program; try again once it is closed\n",
        kInUse, file.c_str(), file.c_str());
}

}  // namespace

std::optional<int> SavedData::OpenForGame(const CommandLine& cl, std::unique_ptr<DataFolderLock>& lock) {
    const std::filesystem::path dir = DataFolder(cl);
    DataFolderLock::Outcome outcome = DataFolderLock::Outcome::Failed;
    std::string error;
    // Locking comes before the store is opened, so a second game leaves here without touching the
    // database file.
    lock = DataFolderLock::Acquire(dir, outcome, error);
    if (outcome == DataFolderLock::Outcome::HeldElsewhere) {
        std::fprintf(stderr, "oldtown: %s%s\noldtown: Old Town is already running with the data folder %s\n",
                     kAlreadyRunning, dir.c_str(), dir.c_str());
        return 1;
    }
    // A null lock for a reason other than another holder does not stop the game.
    if (!lock) Log::Error("saved data folder cannot be locked (", error, "); a second game would not be stopped");
    const auto file = SqlitePreferenceStore::FileIn(dir);
    SqlitePreferenceStore::OpenFailure failure = SqlitePreferenceStore::OpenFailure::None;
    if (auto store = SqlitePreferenceStore::Open(file, &failure)) {
        Prefs::Install(std::move(store));
        // An empty optional means "go on"; only a value ends the run.
        return std::nullopt;
    }
    if (failure == SqlitePreferenceStore::OpenFailure::InUse) {
        SayInUse(file);
        return 1;
    }
    // Nothing has been installed in Prefs on this path.
    Log::Error("saved data cannot be kept this time (", file.string(), " is unusable); playing without saving");
    return std::nullopt;
}

std::unique_ptr<SqlitePreferenceStore> SavedData::OpenForCommand(const CommandLine& cl) {
    const auto file = SqlitePreferenceStore::FileIn(DataFolder(cl));
    SqlitePreferenceStore::OpenFailure failure = SqlitePreferenceStore::OpenFailure::None;
    auto store = SqlitePreferenceStore::Open(file, &failure);
    if (store) return store;
    if (failure == SqlitePreferenceStore::OpenFailure::InUse) {
        SayInUse(file);
    } else {
        std::fprintf(stderr, "oldtown: cannot open the preference store %s\n", file.c_str());
    }
    return nullptr;
}

}  // namespace ot
