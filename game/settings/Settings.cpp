/*
 * Describes every setting in one table and checks, loads, stores and writes values by it. Text
 * from a document or a caller is reduced to one canonical spelling before it is stored, and the
 * getters and the writer rely on that spelling. Each key's position in the table is also its
 * position in the value list. A value has a saved part, which is written out, and an optional
 * override for this run, which is read in preference to it.
 */
#include "game/settings/Settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/core/PrivateFiles.h"
#include "platform/serialize/DataNode.h"
#include "platform/serialize/DataWriter.h"

namespace ot {

namespace {

using Kind = SettingKey::Kind;

// The order here sets both the order in the document and the index of each stored value. The
// initialisers follow SettingKey's fields: name, kind, default, min, max, choices, allowNone,
// help. Defaults are stored unchecked, so they must already be in canonical form.
std::vector<SettingKey> MakeKeys() {
    std::vector<SettingKey> keys;
    auto add = [&](SettingKey k) { keys.push_back(std::move(k)); };
    add({Settings::kMusicVolume, Kind::Int, "100", 0, 100, {}, false, "music volume, 0 to 100"});
    add({Settings::kEffectsVolume, Kind::Int, "100", 0, 100, {}, false, "sound effects volume, 0 to 100"});
    add({Settings::kFullscreen, Kind::Bool, "false", 0, 0, {}, false, "fill the screen"});
    add({Settings::kVsync, Kind::Bool, "true", 0, 0, {}, false, "wait for the display between frames"});
    // The range and the list both apply: 45 lies within 30 to 120 but is refused because it isn't
    // listed.
    add({Settings::kFrameCap,
         Kind::Int,
         "none",
         30,
         120,
         {"30", "60", "120"},
         true,
         "at most this many frames a second: 30, 60, 120 or none"});
    add({Settings::kControlScheme,
         Kind::Choice,
         "classic",
         0,
         0,
         {"classic", "mouse_aim"},
         false,
         "classic (one key at a time) or mouse_aim (eight directions, face the cursor)"});
    add({Settings::kScreenShake, Kind::Bool, "true", 0, 0, {}, false, "shake the view on hits and blasts"});
    add({Settings::kLanguage,
         Kind::Text,
         "",
         0,
         0,
         {},
         false,
         "language of the texts, such as zh_CN or en; empty: the system's language"});
    add({Settings::kWindowWidth, Kind::Int, "1280", 64, 16384, {}, false, "window width in points"});
    add({Settings::kWindowHeight, Kind::Int, "720", 64, 16384, {}, false, "window height in points"});
    add({Settings::kWindowX, Kind::Int, "none", -32768, 32767, {}, true, "window left edge, or none"});
    add({Settings::kWindowY, Kind::Int, "none", -32768, 32767, {}, true, "window top edge, or none"});
    return keys;
}

// Returns the number of keys when the name is unknown, so callers must compare against that before
// indexing.
std::size_t IndexOf(std::string_view name) {
    const auto& keys = Settings::Keys();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].name == name) return i;
    }
    return keys.size();
}

// A language code names a catalogue file, so it is kept to letters: "zh", "en", "zh_CN", "pt_BR".
bool IsLanguageCode(std::string_view text) {
    auto lower = [](char c) { return c >= 'a' && c <= 'z'; };
    auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
    std::size_t i = 0;
    while (i < text.size() && lower(text[i])) ++i;
    // For "zh_CN" the scan stops at i = 2, and the length 5 equals 2 + 3, leaving room for the
    // underscore and two capitals. "e", "engl" and "zh_cn" are all refused.
    if (i < 2 || i > 3) return false;
    if (i == text.size()) return true;
    return text.size() == i + 3 && text[i] == '_' && upper(text[i + 1]) && upper(text[i + 2]);
}

// The canonical text of a value given as text, or nullopt when the key does not take it.
std::optional<std::string> Canonical(const SettingKey& key, std::string_view text) {
    switch (key.kind) {
        case Kind::Bool:
            if (text == "true" || text == "on" || text == "yes" || text == "1") return std::string("true");
            if (text == "false" || text == "off" || text == "no" || text == "0") return std::string("false");
            return std::nullopt;
        case Kind::Int: {
            if (key.allowNone && text == "none") return std::string("none");
            int n = 0;
            const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
            // The whole text must be consumed: "60fps" stops at the "f" and is refused, as are
            // empty text and a number too large for int.
            if (ec != std::errc() || ptr != text.data() + text.size() || text.empty()) return std::nullopt;
            if (n < key.min || n > key.max) return std::nullopt;
            // Writing the number out again drops leading zeros, so "060" becomes "60" and matches
            // the listed choice.
            const std::string canon = std::to_string(n);
            if (!key.choices.empty()) {
                bool listed = false;
                for (std::string_view c : key.choices) listed = listed || c == canon;
                if (!listed) return std::nullopt;
            }
            return canon;
        }
        case Kind::Choice:
            for (std::string_view c : key.choices) {
                if (c == text) return std::string(text);
            }
            return std::nullopt;
        case Kind::Text:
            // Empty: no language chosen, the system's is used.
            if (text.empty() || IsLanguageCode(text)) return std::string(text);
            return std::nullopt;
    }
    return std::nullopt;
}

// Words the rule so that it completes "needs ...", both in the load warning and in the error from
// Store.
std::string Allowed(const SettingKey& key) {
    switch (key.kind) {
        case Kind::Bool:
            return "true or false";
        case Kind::Int: {
            std::string s;
            if (key.choices.empty()) {
                s = "a whole number from " + std::to_string(key.min) + " to " + std::to_string(key.max);
            } else {
                for (std::string_view c : key.choices) s += std::string(c) + ", ";
                // Cuts the trailing comma and space, turning "30, 60, 120, " into "30, 60, 120".
                // The list isn't empty in this branch, so there are always two characters to cut.
                s.resize(s.size() - 2);
            }
            return key.allowNone ? s + " or none" : s;
        }
        case Kind::Choice: {
            std::string s;
            for (std::string_view c : key.choices) s += (s.empty() ? "" : " or ") + std::string(c);
            return s;
        }
        case Kind::Text:
            return "a language code such as zh_CN, or empty";
    }
    return {};
}

// The text of a document value for `key`, or nullopt when its JSON kind is wrong.
std::optional<std::string> NodeText(const SettingKey& key, const DataNode& node) {
    // Checks just the JSON kind; the caller passes the text on to Canonical for ranges and allowed
    // words.
    switch (key.kind) {
        case Kind::Bool:
            if (!node.isBool()) return std::nullopt;
            return std::string(node.AsBool() ? "true" : "false");
        case Kind::Int:
            // Strings are let through because "none" is written as one; a quoted number such as
            // "60" is accepted by the same path.
            if (node.isString()) return std::string(node.AsString());
            if (!node.isInteger() || !node.FitsInt32()) return std::nullopt;
            return std::to_string(node.AsInt64());
        case Kind::Choice:
        case Kind::Text:
            if (!node.isString()) return std::nullopt;
            return std::string(node.AsString());
    }
    return std::nullopt;
}

// A free name beside `file` for setting an unreadable document aside.
std::filesystem::path AsideName(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::path aside = file;
    aside += ".unreadable";
    // Skips names already taken, so earlier copies are kept: if settings.json.unreadable exists,
    // settings.json.unreadable-2 is tried next.
    for (int n = 2; std::filesystem::exists(aside, ec) && n < 1000; ++n) {
        aside = file;
        aside += ".unreadable-" + std::to_string(n);
    }
    return aside;
}

}  // namespace

const std::vector<SettingKey>& Settings::Keys() {
    // Built once and kept for the whole run, so pointers handed out by FindKey stay valid.
    static const std::vector<SettingKey> keys = MakeKeys();
    return keys;
}

const SettingKey* Settings::FindKey(std::string_view name) {
    const std::size_t i = IndexOf(name);
    return i < Keys().size() ? &Keys()[i] : nullptr;
}

Settings::Settings() {
    // Adds one value per key in table order, which is what lets the other methods use a key's
    // index on values_ directly.
    for (const SettingKey& k : Keys()) values_.push_back({std::string(k.defaultValue), std::nullopt});
}

Settings::~Settings() = default;
// A copy shares the parsed document through the shared pointer; it is const, so neither copy can
// alter the other's unknown keys.
Settings::Settings(const Settings&) = default;
Settings& Settings::operator=(const Settings&) = default;

std::filesystem::path Settings::DefaultFile() {
    std::filesystem::path dir;
    // A relative XDG_CONFIG_HOME is ignored and HOME is tried next.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/') {
        dir = std::filesystem::path(xdg);
    } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        dir = std::filesystem::path(home) / ".config";
    } else {
        // With neither variable usable, the path is relative to the working directory.
        dir = std::filesystem::path(".config");
    }
    return dir / "oldtown" / "settings.json";
}

Settings Settings::Load(const std::filesystem::path& file) {
    Settings s;
    std::error_code ec;
    // Only a definite "not there" gives quiet defaults. If the lookup itself fails, parsing goes
    // ahead so that the problem gets reported.
    if (!std::filesystem::exists(file, ec) && !ec) return s;
    std::string error;
    std::shared_ptr<const DataDocument> doc = DataDocument::ParseFile(file, error);
    // Valid JSON of another kind, such as an array, is treated like a parse failure by dropping
    // the document.
    if (doc && !doc->root().isObject()) {
        error =
            file.string() + ": the settings document must be an object, found " + std::string(doc->root().KindName());
        doc.reset();
    }
    if (!doc) {
        // Moving the file away frees its name, so a later Save writes a new file instead of
        // replacing the player's text.
        const std::filesystem::path aside = AsideName(file);
        std::filesystem::rename(file, aside, ec);
        if (ec) {
            Log::Warning("settings: ", error, "; it could not be set aside (", ec.message(), "); using the defaults");
        } else {
            Log::Warning("settings: ", error, "; kept as ", aside.string(), ", using the defaults");
        }
        return s;
    }
    const DataNode root = doc->root();
    root.ForEachMember([&](std::string_view name, const DataNode& value) {
        const std::size_t i = IndexOf(name);
        if (i == Keys().size()) {
            // Just the name is kept here; Text fetches the value from the loaded document when it
            // writes.
            s.unknown_.emplace_back(name);
            return;
        }
        const SettingKey& key = Keys()[i];
        const std::optional<std::string> text = NodeText(key, value);
        const std::optional<std::string> canon = text ? Canonical(key, *text) : std::nullopt;
        if (!canon) {
            // Returning without storing is enough to fall back, since s was built with every
            // default in place.
            Log::Warning("settings: ", file.string(), ": key '", key.name, "' needs ", Allowed(key),
                         "; using its default ", key.defaultValue);
            return;
        }
        s.values_[i].saved = *canon;
    });
    // Keeps the parsed document alive for as long as the settings, because the unknown keys'
    // values live in it.
    s.loaded_ = std::move(doc);
    return s;
}

std::string Settings::Text() const {
    DataWriter w;
    const auto& keys = Keys();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const SettingKey& k = keys[i];
        const std::string& v = values_[i].saved;
        // Each value is written in the JSON kind that NodeText accepts on the next load: a real
        // boolean, a number, or a string for words and "none".
        if (k.kind == Kind::Bool) {
            w.Set(k.name, v == "true");
        } else if (k.kind == Kind::Int && v != "none") {
            // The text is a default or came through Canonical, so it is a plain decimal number by
            // this point.
            w.Set(k.name, std::atoi(v.c_str()));
        } else {
            w.Set(k.name, std::string_view(v));
        }
    }
    if (loaded_) {
        for (const std::string& name : unknown_) w.SetNode(name, loaded_->root()[name]);
    }
    return w.Text();
}

bool Settings::Save(const std::filesystem::path& file) const {
    // Atomic, 0600, never through a link; folders it makes are 0700.
    std::string error;
    // A bare file name has no parent folder to make. If making the folder fails, the write isn't
    // tried, and error holds the reason for whichever step failed.
    if ((file.has_parent_path() && !PrivateFiles::MakeFolder(file.parent_path(), error)) ||
        !PrivateFiles::WriteAtomically(file, Text(), error)) {
        Log::Error("settings: ", error);
        return false;
    }
    return true;
}

bool Settings::Set(std::string_view key, std::string_view text, std::string* error) {
    return Store(key, text, false, error);
}

bool Settings::Override(std::string_view key, std::string_view text, std::string* error) {
    return Store(key, text, true, error);
}

// Both checks come before any assignment, so a refused key or value leaves the stored ones as they
// were.
bool Settings::Store(std::string_view key, std::string_view text, bool forThisRun, std::string* error) {
    const std::size_t i = IndexOf(key);
    if (i == Keys().size()) {
        if (error) *error = "unknown setting '" + std::string(key) + "'";
        return false;
    }
    std::optional<std::string> canon = Canonical(Keys()[i], text);
    if (!canon) {
        if (error) *error = std::string(key) + " needs " + Allowed(Keys()[i]) + ", got '" + std::string(text) + "'";
        return false;
    }
    if (forThisRun) {
        values_[i].override = std::move(canon);
    } else {
        values_[i].saved = std::move(*canon);
        // Get prefers the override, so leaving it would hide the new choice. With "60" saved and
        // "30" overriding, Get gives "30" while Text writes 60; after setting "120", both use 120.
        values_[i].override.reset();
    }
    return true;
}

std::string Settings::Get(std::string_view key) const {
    const std::size_t i = IndexOf(key);
    if (i == Keys().size()) return {};
    return values_[i].override ? *values_[i].override : values_[i].saved;
}

bool Settings::GetBool(std::string_view key) const {
    // Comparing with one word is enough because Canonical turns "on", "yes" and "1" into "true".
    // An unknown key reads as empty and so gives false.
    return Get(key) == "true";
}

std::optional<int> Settings::GetInt(std::string_view key) const {
    const std::string v = Get(key);
    int n = 0;
    const auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    // "none" doesn't parse as a number and ends up here, which is how frameCap comes to return 0
    // for no cap.
    if (v.empty() || ec != std::errc() || ptr != v.data() + v.size()) return std::nullopt;
    return n;
}

ControlScheme Settings::controlScheme() const {
    // Canonical admits just the two listed words, so whatever isn't "mouse_aim" is "classic".
    return Get(kControlScheme) == "mouse_aim" ? ControlScheme::MouseAim : ControlScheme::Classic;
}

std::vector<std::string> Settings::unknownKeys() const {
    return unknown_;
}

}  // namespace ot
