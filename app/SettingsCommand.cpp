/*
 * Serves the settings document in two ways. The shell command loads the file, prints or changes it
 * and saves it directly, while a run goes through GameSettings, where command-line flags are laid
 * over the document and the outcome is copied back into the CommandLine for the window to use.
 */
#include "app/SettingsCommand.h"

#include <cstdio>
#include <string>

#include "game/settings/GameSettings.h"
#include "game/settings/Settings.h"

namespace ot {

int RunSettingsCommand(const CommandLine& cl) {
    const auto file = Settings::DefaultFile();
    switch (cl.command) {
        case CommandLine::Command::SettingsDump:
            std::printf("%s", Settings::Load(file).Text().c_str());
            return 0;
        case CommandLine::Command::SettingsSet: {
            Settings s = Settings::Load(file);
            std::string error;
            // A refused key or value returns before Save, so the file stays as it was; status 1 is
            // left for a failed save.
            if (!s.Set(cl.settingsKey, cl.settingsValue, &error)) {
                std::fprintf(stderr, "oldtown: %s\n", error.c_str());
                return 2;
            }
            return s.Save(file) ? 0 : 1;
        }
        case CommandLine::Command::SettingsReset: {
            // Unknown keys (another version's, another tool's) survive a reset.
            Settings s = Settings::Load(file);
            for (const SettingKey& k : Settings::Keys()) s.Set(k.name, k.defaultValue);
            return s.Save(file) ? 0 : 1;
        }
        default:
            return 2;
    }
}

void InstallRunSettings(CommandLine& cl) {
    if (cl.headless) {
        GameSettings::InstallInMemory();
    } else {
        GameSettings::Install(Settings::DefaultFile());
    }
    // The "given" flag matters as much as the value: an explicit windowed choice must put "false"
    // over a document that says "true".
    if (cl.fullscreenGiven) GameSettings::Override(Settings::kFullscreen, cl.fullscreen ? "true" : "false");
    if (cl.vsyncGiven) GameSettings::Override(Settings::kVsync, cl.vsync ? "true" : "false");
    // --max-fps takes any number, the document only its steps: the flag is kept as given.
    if (!cl.maxFpsGiven) cl.maxFps = GameSettings::Current().frameCap();
    // Read after the overrides, so a given flag comes back unchanged and one not given takes the
    // installed value.
    const Settings& s = GameSettings::Current();
    cl.fullscreen = s.fullscreen();
    cl.vsync = s.vsync();
}

}  // namespace ot
