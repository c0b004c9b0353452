#pragma once
// The player's settings: one JSON document in the user's configuration folder, read with
// forgiving rules (a bad value falls back to its default, unknown keys are kept) and written
// atomically, readable by its user only.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ot {

class DataDocument;

/// How the old man is steered: the touch game's scheme, or twin-stick aiming with mouse or stick.
enum class ControlScheme : std::uint8_t { Classic, MouseAim };

/// One key of the settings document: its name, how its value is checked, and its default.
struct SettingKey {
    enum class Kind : std::uint8_t { Bool, Int, Choice, Text };
    std::string_view name;
    Kind kind = Kind::Bool;
    /// The default, written as `oldtown settings set` takes it.
    std::string_view defaultValue;
    /// Int: the allowed range, or (when `choices` is not empty) only these numbers.
    int min = 0;
    int max = 0;
    /// Choice: the allowed words; Int: the allowed numbers written out (empty: the whole range).
    std::vector<std::string_view> choices;
    /// Int: "none" is allowed as well (no frame cap, a window the system places).
    bool allowNone = false;
    /// One line for `--help`-like listings.
    std::string_view help;
};

/// The values of every key (saved ones, and this run's command-line overrides on top).
class Settings {
public:
    static constexpr std::string_view kMusicVolume = "music_volume";
    static constexpr std::string_view kEffectsVolume = "effects_volume";
    static constexpr std::string_view kFullscreen = "fullscreen";
    static constexpr std::string_view kVsync = "vsync";
    static constexpr std::string_view kFrameCap = "frame_cap";
    static constexpr std::string_view kControlScheme = "control_scheme";
    static constexpr std::string_view kScreenShake = "screen_shake";
    static constexpr std::string_view kLanguage = "language";
    static constexpr std::string_view kWindowWidth = "window_width";
    static constexpr std::string_view kWindowHeight = "window_height";
    static constexpr std::string_view kWindowX = "window_x";
    static constexpr std::string_view kWindowY = "window_y";

    /// Every key the game knows, in the order the document is written.
    static const std::vector<SettingKey>& Keys();
    static const SettingKey* FindKey(std::string_view name);

    /// Every key at its default.
    Settings();
    ~Settings();
    Settings(const Settings&);
    Settings& operator=(const Settings&);

    /// `$XDG_CONFIG_HOME/oldtown/settings.json`, else `~/.config/oldtown/settings.json`.
    static std::filesystem::path DefaultFile();
    /// Reads a document: missing → defaults; unreadable → renamed aside (logged with both names)
    /// and defaults; a bad value → that key's default, logged with the key.
    static Settings Load(const std::filesystem::path& file);
    /// Writes the saved values (never the run's overrides) and the unknown keys read at load:
    /// a temporary file beside it, flushed to disk, then renamed over it; mode 0600.
    bool Save(const std::filesystem::path& file) const;
    /// The document as Save writes it.
    std::string Text() const;

    /// Checks `text` as `settings set` takes it and stores it (clearing any run override of that
    /// key); false with `error` set (one line) on an unknown key or a bad value.
    bool Set(std::string_view key, std::string_view text, std::string* error = nullptr);
    /// Like Set, but for this run only: Save keeps writing the saved value.
    bool Override(std::string_view key, std::string_view text, std::string* error = nullptr);
    /// The current value as text ("true", "60", "none", "classic"); empty for an unknown key.
    std::string Get(std::string_view key) const;
    bool GetBool(std::string_view key) const;
    /// nullopt for "none" (and for an unknown key).
    std::optional<int> GetInt(std::string_view key) const;

    int musicVolume() const { return GetInt(kMusicVolume).value_or(100); }
    int effectsVolume() const { return GetInt(kEffectsVolume).value_or(100); }
    bool fullscreen() const { return GetBool(kFullscreen); }
    bool vsync() const { return GetBool(kVsync); }
    /// Frames a second at most; 0 for no cap.
    int frameCap() const { return GetInt(kFrameCap).value_or(0); }
    ControlScheme controlScheme() const;
    bool screenShake() const { return GetBool(kScreenShake); }
    /// Empty: the system's language.
    std::string language() const { return Get(kLanguage); }

    /// Names of the unknown keys kept from the loaded document, in file order.
    std::vector<std::string> unknownKeys() const;

private:
    bool Store(std::string_view key, std::string_view text, bool forThisRun, std::string* error);

    struct Value {
        std::string saved;
        std::optional<std::string> override;
    };
    std::vector<Value> values_;  // parallel to Keys()
    std::shared_ptr<const DataDocument> loaded_;
    std::vector<std::string> unknown_;
};

}  // namespace ot
