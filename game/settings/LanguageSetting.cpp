/*
 * Turns a saved or command-line language into one of the shipped ones and switches the texts to
 * it. At start, the saved value is mapped first and then offered with the command line and
 * environment to the chooser. Later, a settings listener repeats the mapping on each change of the
 * language key.
 */
#include "game/settings/LanguageSetting.h"

#include <cstdlib>

#include "game/settings/GameSettings.h"
#include "platform/core/Log.h"
#include "platform/i18n/Localization.h"

namespace ot {

std::string LanguageSetting::FromSetting(std::string_view value) {
    if (value.empty()) return {};
    return Localization::LanguageOfLocale(value, Localization::ShippedLanguages()).value_or("");
}

std::string LanguageSetting::Start(std::string_view commandLine) {
    const std::string saved = GameSettings::Current().language();
    std::string setting = FromSetting(saved);
    // Reported here because the chooser receives an empty setting either way and can't tell unset
    // from unknown.
    if (!saved.empty() && setting.empty()) {
        Log::Warning("settings: language '", saved, "' is not shipped; ignored");
    }
    const std::string chosen = Localization::ChooseLanguage(
        commandLine, setting, [](const char* name) { return std::getenv(name); }, Localization::ShippedLanguages());
    Localization::Get().SetLanguage(chosen);
    return Localization::Get().language();
}

void LanguageSetting::FollowSettings() {
    // A static initialiser runs once, so repeated calls don't register a second listener.
    static const std::size_t listener = GameSettings::AddListener([](std::string_view key) {
        if (key != Settings::kLanguage) return;
        const std::string value = GameSettings::Current().language();
        const std::string code = FromSetting(value);
        if (!code.empty()) {
            Localization::Get().SetLanguage(code);
        } else if (value.empty()) {
            // Back to no choice: the system's language, as at start.
            Start("");
        } else {
            Log::Warning("settings: language '", value, "' is not shipped; staying with '",
                         Localization::Get().language(), "'");
        }
    });
    (void)listener;
}

}  // namespace ot
