#pragma once
// The settings of the running game: loaded once at start, changed by the settings panel (saved
// at once) and read by whoever applies them (audio volumes, the window, the controls).

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "game/settings/Settings.h"

namespace ot {

/// The process's one settings document and the listeners told of each change.
class GameSettings {
public:
    using Listener = std::function<void(std::string_view key)>;

    /// Loads `file` (the rules of Settings::Load) and makes it the current document; changes are
    /// saved there. An empty path keeps the settings in memory only (tests, headless runs).
    static void Install(const std::filesystem::path& file);
    /// Makes `settings` current without a file.
    static void InstallInMemory(const Settings& settings = Settings());
    static const Settings& Current();
    static const std::filesystem::path& file();

    /// Sets one key as the player chose it, saves the document and tells the listeners; false
    /// with `error` set on an unknown key or bad value (nothing changes then).
    static bool Change(std::string_view key, std::string_view text, std::string* error = nullptr);
    /// A value for this run only (a command-line flag); the listeners are told, nothing is saved.
    static bool Override(std::string_view key, std::string_view text, std::string* error = nullptr);

    /// Returns an id for RemoveListener.
    static std::size_t AddListener(Listener listener);
    static void RemoveListener(std::size_t id);
};

}  // namespace ot
