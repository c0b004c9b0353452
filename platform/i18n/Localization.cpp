/*
 * Keeps the current language with its optional catalogue and answers text lookups from them.
 * SetLanguage checks the code, finds and loads the catalogue, and hands it to UseCatalog only when
 * all of that worked, so a failed switch changes nothing. Translate and Format go through
 * TranslateInto, which falls back to the original and notes the Chinese texts it could not find.
 * ChooseLanguage only picks a code from a list such as ShippedLanguages builds; switching to it is
 * a separate call.
 */
#include "platform/i18n/Localization.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/i18n/I18nTuning.h"

namespace ot {

namespace {

// The next code point of UTF-8 text, or U+FFFD for a malformed byte (which is skipped alone).
char32_t NextCodepoint(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    int extra = 0;
    char32_t cp = 0;
    if (b0 < 0x80) {
        ++i;
        return b0;
    } else if ((b0 & 0xe0) == 0xc0) {
        extra = 1;
        cp = b0 & 0x1f;
    } else if ((b0 & 0xf0) == 0xe0) {
        extra = 2;
        cp = b0 & 0x0f;
    } else if ((b0 & 0xf8) == 0xf0) {
        extra = 3;
        cp = b0 & 0x07;
    } else {
        ++i;
        return 0xfffd;
    }
    // A sequence cut off by the end of the text gives up one byte, like a malformed one. i moves
    // by at least 1 on every path, which is what ends the loop in ContainsChinese.
    if (i + static_cast<std::size_t>(extra) >= s.size()) {
        ++i;
        return 0xfffd;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char b = byte(i + static_cast<std::size_t>(k));
        if ((b & 0xc0) != 0x80) {
            ++i;
            return 0xfffd;
        }
        // Each following byte adds six bits: E3 80 82 starts as 3, becomes 0xC0, then 0x3002, the
        // full stop 。.
        cp = (cp << 6) | (b & 0x3f);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

bool IsChineseCodepoint(char32_t c) {
    return (c >= 0x3000 && c <= 0x303f) ||  // CJK punctuation (、。「」)
           (c >= 0x3400 && c <= 0x4dbf) ||  // Han extension A
           (c >= 0x4e00 && c <= 0x9fff) ||  // Han ideographs
           (c >= 0xf900 && c <= 0xfaff) ||  // Han compatibility ideographs
           (c >= 0xff01 && c <= 0xff5e) ||  // full-width punctuation and letters (，（）！)
           (c >= 0x20000 && c <= 0x2ffff);  // Han extensions B and later
}

}  // namespace

Localization& Localization::Get() {
    static Localization instance;
    return instance;
}

Localization::Localization() : language_(i18n::kSourceLanguage) {}

// SetLanguage builds a file path from the code, so dots and slashes must not pass. The cast is
// needed because isalnum is undefined for negative char values.
bool Localization::IsLanguageCode(std::string_view code) {
    if (code.empty() || code.size() > i18n::kMaxLanguageCodeLength) return false;
    return std::all_of(code.begin(), code.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-'; });
}

bool Localization::SetLanguage(std::string_view code) {
    if (!IsLanguageCode(code)) {
        Log::Error("language '", code, "' is not a language code; staying with '", language_, "'");
        return false;
    }
    if (code == i18n::kSourceLanguage) {
        // Compared before the fields are overwritten: choosing the source language again with no
        // catalogue loaded leaves the version alone. The catalogue is tested too, as UseCatalog
        // can attach one under any code.
        if (language_ != code || catalog_) ++version_;
        language_ = std::string(code);
        catalog_.reset();
        return true;
    }
    const std::string resource = std::string(i18n::kCatalogFolder) + "/" + std::string(code);
    const std::filesystem::path file = Resources::FindFile(resource, {".mo"});
    if (file.empty()) {
        Log::Error("no catalogue for language '", code, "' (", resource, ".mo); staying with '", language_, "'");
        return false;
    }
    std::optional<MoCatalog> catalog = MoCatalog::Load(file.string());
    if (!catalog) {
        Log::Error("language '", code, "' not switched to; staying with '", language_, "'");
        return false;
    }
    UseCatalog(std::string(code), std::move(*catalog));
    Log::Info("language: ", code);
    return true;
}

// The version goes up on every call, even for the language already in use, so a reloaded catalogue
// shows too. misses_ is kept across the switch.
void Localization::UseCatalog(std::string code, MoCatalog catalog) {
    language_ = std::move(code);
    catalog_ = std::move(catalog);
    ++version_;
}

std::string Localization::Translate(std::string_view original) {
    std::string out;
    TranslateInto(original, out);
    return out;
}

void Localization::TranslateInto(std::string_view original, std::string& out) {
    // In a MO catalogue the empty original is the key of the header entry, so an empty text must
    // not reach the lookup.
    if (!catalog_ || original.empty()) {
        out.assign(original);
        return;
    }
    if (const std::string* t = catalog_->Find(original)) {
        out.assign(*t);
        return;
    }
    // Text without Chinese, such as a number, may well have no entry and is not noted. misses_
    // also keeps the log to one line per text until ClearMisses.
    if (ContainsChinese(original) && misses_.find(original) == misses_.end()) {
        Log::Debug("no ", language_, " text for \"", original, "\"");
        misses_.emplace(original);
    }
    out.assign(original);
}

// Translating first lets a translation reorder or repeat its placeholders; the arguments go in as
// given, untranslated.
std::string Localization::Format(std::string_view original, std::span<const std::string> args) {
    return Substitute(Translate(original), args);
}

std::string Localization::Substitute(std::string_view format, std::span<const std::string> args) {
    std::string out;
    out.reserve(format.size());
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '{') {
            std::size_t j = i + 1;
            std::size_t index = 0;
            // Reads at most three digits: "{1000}" stops at 100 with a 0 where the brace should
            // be, and so stays as written.
            while (j < format.size() && j - i <= 3 && std::isdigit(static_cast<unsigned char>(format[j]))) {
                index = index * 10 + static_cast<std::size_t>(format[j] - '0');
                ++j;
            }
            if (j > i + 1 && j < format.size() && format[j] == '}' && index < args.size()) {
                out += args[index];
                // Jumps to the closing brace, which the loop then steps over. The inserted text is
                // not scanned again, so an argument containing "{0}" stays as it is.
                i = j;
                continue;
            }
        }
        out += format[i];
    }
    return out;
}

bool Localization::ContainsChinese(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (IsChineseCodepoint(NextCodepoint(text, i))) return true;
    }
    return false;
}

std::vector<std::string> Localization::ShippedLanguages() {
    std::vector<std::string> codes{i18n::kSourceLanguage};
    Engine* engine = Engine::TryGet();
    if (engine == nullptr) return codes;
    for (const std::filesystem::path& root : engine->resources().roots()) {
        std::error_code ec;
        const std::filesystem::path folder = root / i18n::kCatalogFolder;
        if (!std::filesystem::is_directory(folder, ec)) continue;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
            if (entry.path().extension() != ".mo") continue;
            const std::string code = entry.path().stem().string();
            // The same code may lie under several roots but is listed once, and a file name that
            // SetLanguage would refuse as a code is not offered.
            if (IsLanguageCode(code) && std::find(codes.begin(), codes.end(), code) == codes.end()) {
                codes.push_back(code);
            }
        }
    }
    // Sorting from the second element keeps the source language in front.
    std::sort(codes.begin() + 1, codes.end());
    return codes;
}

std::optional<std::string> Localization::LanguageOfLocale(std::string_view locale,
                                                          const std::vector<std::string>& shipped) {
    // "en_US.UTF-8@euro": drop the encoding and the modifier, then try "en_US" and "en".
    std::string_view name = locale.substr(0, locale.find_first_of(".@"));
    const auto isShipped = [&](std::string_view c) {
        return std::find(shipped.begin(), shipped.end(), c) != shipped.end();
    };
    if (name.empty() || name == "C" || name == "POSIX") return std::nullopt;
    // The full name is tried first, so a shipped "pt_BR" wins over "pt"; with only "pt" shipped,
    // "pt_BR" falls back to it.
    if (isShipped(name)) return std::string(name);
    const std::string_view base = name.substr(0, name.find_first_of("_-"));
    if (isShipped(base)) return std::string(base);
    return std::nullopt;
}

std::string Localization::ChooseLanguage(std::string_view commandLine, std::string_view setting,
                                         const std::function<const char*(const char*)>& env,
                                         const std::vector<std::string>& shipped) {
    const auto isShipped = [&](std::string_view c) {
        return std::find(shipped.begin(), shipped.end(), c) != shipped.end();
    };
    if (!commandLine.empty()) {
        // The code must match a shipped one exactly here; only locale names from the environment
        // fall back from "en_US" to "en".
        if (isShipped(commandLine)) return std::string(commandLine);
        Log::Warning("--lang ", commandLine, ": no such language is shipped");
    }
    if (!setting.empty()) {
        if (isShipped(setting)) return std::string(setting);
        Log::Warning("the saved language '", setting, "' is not shipped; ignored");
    }
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = env ? env(variable) : nullptr;
        if (value == nullptr) continue;
        // LANGUAGE is a list of preferences ("en_GB:en"); the others name one locale.
        std::string_view rest(value);
        while (!rest.empty()) {
            const std::size_t colon = rest.find(':');
            const std::string_view item = rest.substr(0, colon);
            // With zh and en shipped, "fr:en_GB:en" gives nothing for fr, then en for en_GB, and
            // the search ends. A variable without a match, such as LC_ALL=C, does not end it; the
            // next one is tried.
            if (auto code = LanguageOfLocale(item, shipped)) return *code;
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
    }
    return i18n::kSourceLanguage;
}

}  // namespace ot
