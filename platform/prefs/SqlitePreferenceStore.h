#pragma once
// The preference store on an SQLite file.

#include <filesystem>
#include <memory>

#include "platform/prefs/PreferenceStore.h"

struct sqlite3;

namespace ot {

/// One table of key → integer or text. The file is readable by its user only and never opened
/// through a symbolic link. A file that is not a readable database, or whose table is not laid out
/// as ours, is renamed aside (never deleted or written into), reported, and replaced by a new
/// store; a damaged one (PRAGMA quick_check fails) too, after its readable values are copied into
/// the new store. A file another program holds locked is left alone.
class SqlitePreferenceStore final : public PreferenceStore {
public:
    /// Why Open gave no store.
    enum class OpenFailure {
        None,
        InUse,     // another program held the file for the whole wait; nothing was changed
        Refused,   // the store's path is a symbolic link
        Unusable,  // it cannot be made, or cannot be moved aside
    };
    /// How long opening waits for another program's lock before the store counts as in use.
    static constexpr int kInUseWaitMs = 3000;
    /// Opens (or creates) the store file, making its folder (0700) when needed; null when
    /// impossible, with the reason in `failure`.
    static std::unique_ptr<SqlitePreferenceStore> Open(const std::filesystem::path& file,
                                                       OpenFailure* failure = nullptr, int inUseWaitMs = kInUseWaitMs);
    /// The store file inside a data folder: "<dir>/prefs.sqlite3".
    static std::filesystem::path FileIn(const std::filesystem::path& dataDirectory);
    ~SqlitePreferenceStore() override;

    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) override;
    bool SetInt(std::string_view key, std::int32_t value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) override;
    bool SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) override;
    bool DeleteKey(std::string_view key) override;
    bool DeleteAll() override;
    std::vector<PrefEntry> All() override;
    std::optional<PrefRawValue> GetRaw(std::string_view key) override;

    const std::filesystem::path& file() const { return file_; }
    /// Where an unreadable store was moved at open, if that happened.
    const std::filesystem::path& setAside() const { return setAside_; }

private:
    SqlitePreferenceStore(sqlite3* db, std::filesystem::path file) : db_(db), file_(std::move(file)) {}
    bool Exec(const char* sql, std::string_view key,
              const std::variant<std::monostate, std::int64_t, std::string_view>& value);

    sqlite3* db_;
    std::filesystem::path file_;
    std::filesystem::path setAside_;
};

}  // namespace ot
