#pragma once
// The player's language and the lookup of every text the game shows, by its Chinese original.

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/i18n/MoCatalog.h"

namespace ot {

/// Process-wide, like the log. The game's texts are written in Chinese and stay byte-exact in the
/// code and the content; in Chinese a lookup returns its original, in another language the
/// translation from that language's compiled catalogue ("Locale/<code>.mo" under the asset roots)
/// or, when the catalogue has none, the original (recorded as a miss). Switching bumps version(),
/// which texts on screen compare to look themselves up again, so a switch shows at once.
class Localization {
public:
    static Localization& Get();

    const std::string& language() const { return language_; }
    /// Changes with every switch of language (starts at 1).
    std::uint32_t version() const { return version_; }

    /// Switches to `code`: the source language needs nothing, another one loads its catalogue
    /// through the engine's resources. A code that is not a plain tag, a missing or damaged
    /// catalogue is logged and returns false; the current language stays.
    bool SetLanguage(std::string_view code);
    /// Switches to `code` with a catalogue already at hand (tests, tools).
    void UseCatalog(std::string code, MoCatalog catalog);

    /// `original` in the current language.
    std::string Translate(std::string_view original);
    /// The same into `out`, reusing its storage (no allocation once it is large enough).
    void TranslateInto(std::string_view original, std::string& out);
    /// Translates the format `original`, then puts args[N] in place of each "{N}".
    std::string Format(std::string_view original, std::span<const std::string> args);

    /// Chinese texts looked up in another language and not found, since the last ClearMisses.
    const std::set<std::string, std::less<>>& misses() const { return misses_; }
    void ClearMisses() { misses_.clear(); }

    /// The source language, then every catalogue found under the engine's asset roots, sorted.
    static std::vector<std::string> ShippedLanguages();
    /// The language to start in: the command line's, else the setting's, else the first of
    /// LANGUAGE, LC_ALL, LC_MESSAGES, LANG that names a shipped one, else the source language.
    /// Empty arguments mean "not given"; `env` reads an environment variable (null when unset).
    static std::string ChooseLanguage(std::string_view commandLine, std::string_view setting,
                                      const std::function<const char*(const char*)>& env,
                                      const std::vector<std::string>& shipped);
    /// The shipped language a locale name stands for ("en_US.UTF-8" → "en"), if any.
    static std::optional<std::string> LanguageOfLocale(std::string_view locale,
                                                       const std::vector<std::string>& shipped);
    /// True for a plain language tag: letters, digits, '_' and '-', not too long.
    static bool IsLanguageCode(std::string_view code);
    /// True when the text holds a Chinese character (Han ideograph or CJK punctuation): such a
    /// text shown in another language was left untranslated.
    static bool ContainsChinese(std::string_view text);
    /// Puts args[N] in place of each "{N}"; placeholders without an argument stay as written.
    static std::string Substitute(std::string_view format, std::span<const std::string> args);

private:
    Localization();

    std::string language_;
    std::optional<MoCatalog> catalog_;
    std::uint32_t version_ = 1;
    std::set<std::string, std::less<>> misses_;
};

}  // namespace ot
