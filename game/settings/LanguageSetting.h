#pragma once
// The language of the texts as the player's settings and the command line choose it.

#include <cstddef>
#include <string>
#include <string_view>

namespace ot {

/// Picks the starting language (the command line's `--lang`, else the settings' "language"
/// key, else the system's LANGUAGE / LC_ALL / LC_MESSAGES / LANG, else Chinese) among the
/// shipped catalogues, switches to it, and follows later changes of the key at once.
class LanguageSetting {
public:
    /// The shipped language a settings value stands for ("zh_CN" → "zh"); empty for none.
    static std::string FromSetting(std::string_view value);
    /// Chooses and switches (the engine must be running: catalogues are found through it).
    /// Returns the language now in use.
    static std::string Start(std::string_view commandLine);
    /// Switches whenever the settings' language changes; call once (later calls do nothing).
    static void FollowSettings();
};

}  // namespace ot
