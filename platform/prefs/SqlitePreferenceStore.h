#pragma once
// The preference store on an SQLite file.

#include <filesystem>
#include <memory>

#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/ScoreTable.h"

struct sqlite3;

namespace ot {

/// One table of key → integer or text. The file is readable by its user only and never opened
/// through a symbolic link. A file that is not a readable database, or whose table is not laid out
/// as ours, is renamed aside (never deleted or written into), reported, and replaced by a new
/// store; a damaged one (PRAGMA quick_check fails) too, after its readable values are copied into
/// the new store. A file another program holds locked is left alone. Opening brings an older
/// store's layout up to date (StoreSchema); a store written by a newer version is opened read-only
/// with a warning, and every write to it fails.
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
    bool Transaction(const std::function<bool()>& work) override;
    bool KeepsScores() override { return scores_ != nullptr; }
    std::int64_t AddScore(const ScoreRecord& record) override;
    std::vector<ScoreRecord> Scores(std::string_view mode, int limit) override;
    bool ClearScores() override;

    const std::filesystem::path& file() const { return file_; }
    /// Opened read-only (a store of a newer version).
    bool readOnly() const { return readOnly_; }
    /// Where an unreadable store was moved at open, if that happened.
    const std::filesystem::path& setAside() const { return setAside_; }

private:
    SqlitePreferenceStore(sqlite3* db, std::filesystem::path file) : db_(db), file_(std::move(file)) {}
    bool Exec(const char* sql, std::string_view key,
              const std::variant<std::monostate, std::int64_t, std::string_view>& value);

    sqlite3* db_;
    std::filesystem::path file_;
    std::filesystem::path setAside_;
    bool readOnly_ = false;
    bool writeFailed_ = false;  // since the current transaction began
    std::unique_ptr<ScoreTable> scores_;
    /// Opens a store of a newer version read-only; null when it cannot be read even so.
    static std::unique_ptr<SqlitePreferenceStore> OpenNewer(const std::filesystem::path& file, int version);
};

}  // namespace ot
