/*
 * Keeps preferences and finished games in memory and holds the process-wide store behind Prefs.
 * Entries live in one vector sorted by key: Find searches it by halves, and the setters insert
 * where that order demands. Scores sit in a second vector in the order they were added and are
 * ranked only when read. A transaction copies both vectors and the id counter, then puts them back
 * if the work reports failure. Prefs starts with a memory store and swaps in another through
 * Install.
 */
#include "platform/prefs/PreferenceStore.h"

#include "platform/prefs/ScoreTable.h"

#include <algorithm>
#include <cstdlib>

namespace ot {

// The pointer leads into entries_, so it is good only until the next insertion or removal.
PrefEntry* MemoryPreferenceStore::Find(std::string_view key) {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                               [](const PrefEntry& e, std::string_view k) { return e.key < k; });
    return it != entries_.end() && it->key == key ? &*it : nullptr;
}

std::int32_t MemoryPreferenceStore::GetInt(std::string_view key, std::int32_t defaultValue) {
    const PrefEntry* e = Find(key);
    if (e == nullptr || !std::holds_alternative<std::int64_t>(e->value)) return defaultValue;
    // Narrowing loses nothing, since SetInt is what stores integers here and it takes 32-bit
    // values.
    return static_cast<std::int32_t>(std::get<std::int64_t>(e->value));
}

bool MemoryPreferenceStore::SetInt(std::string_view key, std::int32_t value) {
    if (PrefEntry* e = Find(key)) {
        // Replaces the value whatever its kind, so a key that held text becomes an integer.
        e->value = static_cast<std::int64_t>(value);
        return true;
    }
    auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                               [](const PrefEntry& e, std::string_view k) { return e.key < k; });
    // Inserting at the lower bound keeps the order Find depends on: "b" goes between "a" and "c".
    entries_.insert(it, PrefEntry{std::string(key), static_cast<std::int64_t>(value)});
    return true;
}

std::string MemoryPreferenceStore::GetString(std::string_view key, std::string_view defaultValue) {
    const PrefEntry* e = Find(key);
    if (e == nullptr || !std::holds_alternative<std::string>(e->value)) return std::string(defaultValue);
    return std::get<std::string>(e->value);
}

bool MemoryPreferenceStore::SetString(std::string_view key, std::string_view value) {
    if (PrefEntry* e = Find(key)) {
        e->value = std::string(value);
        return true;
    }
    auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                               [](const PrefEntry& e, std::string_view k) { return e.key < k; });
    entries_.insert(it, PrefEntry{std::string(key), std::string(value)});
    return true;
}

bool MemoryPreferenceStore::HasKey(std::string_view key) {
    return Find(key) != nullptr;
}

bool MemoryPreferenceStore::DeleteKey(std::string_view key) {
    // Removing a key that is absent still counts as success.
    std::erase_if(entries_, [&](const PrefEntry& e) { return e.key == key; });
    return true;
}

bool MemoryPreferenceStore::DeleteAll() {
    entries_.clear();
    return true;
}

bool MemoryPreferenceStore::ClearScores() {
    // lastScoreId_ is kept, so ids are not reused: after games 1 to 3 are cleared, the next one
    // gets 4.
    scores_.clear();
    return true;
}

std::vector<PrefEntry> MemoryPreferenceStore::All() {
    return entries_;
}

std::optional<PrefRawValue> MemoryPreferenceStore::GetRaw(std::string_view key) {
    const PrefEntry* e = Find(key);
    if (e == nullptr) return std::nullopt;
    if (const auto* i = std::get_if<std::int64_t>(&e->value))
        return PrefRawValue{PrefRawValue::Kind::Integer, std::to_string(*i)};
    return PrefRawValue{PrefRawValue::Kind::Text, std::get<std::string>(e->value)};
}

const char* PrefRawValue::KindName() const {
    switch (kind) {
        case Kind::Integer:
            return "an integer";
        case Kind::Real:
            return "a real number";
        case Kind::Blob:
            return "a blob";
        case Kind::Text:
            // Leaves the switch for the shared return, which also answers for a kind outside the
            // enum.
            break;
    }
    return "text";
}

bool MemoryPreferenceStore::Transaction(const std::function<bool()>& work) {
    std::vector<PrefEntry> entries = entries_;
    std::vector<ScoreRecord> scores = scores_;
    // The counter is part of the snapshot: if it was 5 and a game added as 6 is undone, the next
    // game gets 6 again.
    const std::int64_t lastId = lastScoreId_;
    if (work()) return true;
    entries_ = std::move(entries);
    scores_ = std::move(scores);
    lastScoreId_ = lastId;
    return false;
}

std::int64_t MemoryPreferenceStore::AddScore(const ScoreRecord& record) {
    ScoreRecord r = record;
    // The id in the caller's record is ignored, and counting up before use makes the first id 1.
    r.id = ++lastScoreId_;
    if (r.date.empty()) r.date = ScoreTable::Now();
    scores_.push_back(std::move(r));
    return lastScoreId_;
}

std::vector<ScoreRecord> MemoryPreferenceStore::Scores(std::string_view mode, int limit) {
    std::vector<ScoreRecord> out;
    for (const ScoreRecord& r : scores_) {
        if (mode.empty() || r.mode == mode) out.push_back(r);
    }
    std::sort(out.begin(), out.end(), ScoreRecord::RanksAbove);
    // Cut after sorting, so the limit keeps the best games and not the earliest. A negative limit
    // is ruled out before the cast, which would turn it into a huge number; limit 0 gives an empty
    // list.
    if (limit >= 0 && out.size() > static_cast<std::size_t>(limit)) out.resize(static_cast<std::size_t>(limit));
    return out;
}

namespace {
// Built on first use, so it is ready even for code that runs during static initialisation.
std::unique_ptr<PreferenceStore>& CurrentStore() {
    static std::unique_ptr<PreferenceStore> store = std::make_unique<MemoryPreferenceStore>();
    return store;
}
}  // namespace

// Install gives the old store away to its caller, so a reference taken here may not outlive the
// next Install.
PreferenceStore& Prefs::Current() {
    return *CurrentStore();
}

std::unique_ptr<PreferenceStore> Prefs::Install(std::unique_ptr<PreferenceStore> store) {
    // A null store is replaced with an empty memory store, because Current dereferences without
    // checking.
    if (!store) store = std::make_unique<MemoryPreferenceStore>();
    std::swap(store, CurrentStore());
    return store;
}

std::filesystem::path Prefs::DataDirectory(const std::filesystem::path& override) {
    if (!override.empty()) return override;
    // A relative XDG_DATA_HOME is skipped, as the XDG specification asks: "data" falls through to
    // HOME, and a HOME of "/h" gives "/h/.local/share/oldtown".
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        return std::filesystem::path(xdg) / "oldtown";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "oldtown";
    }
    // With neither variable usable, the folder is relative to the working directory.
    return std::filesystem::path(".oldtown");
}

}  // namespace ot
