#pragma once
// The key-value preference store: integers and strings by key, every write committed before it
// returns.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/prefs/ScoreRecord.h"

namespace ot {

/// One stored value.
struct PrefEntry {
    std::string key;
    std::variant<std::int64_t, std::string> value;
};

/// A stored value whatever its kind, as text (a blob as its bytes): what is kept aside when a value
/// of the wrong kind cannot be used.
struct PrefRawValue {
    enum class Kind { Integer, Real, Text, Blob };
    Kind kind = Kind::Text;
    std::string text;
    /// "an integer", "a real number", "text", "a blob", for messages.
    const char* KindName() const;
};

/// A preference backend. Reading a key of the other kind gives the default.
class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;
    virtual std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) = 0;
    /// False (and logged) when the write could not be committed.
    virtual bool SetInt(std::string_view key, std::int32_t value) = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) = 0;
    virtual bool SetString(std::string_view key, std::string_view value) = 0;
    virtual bool HasKey(std::string_view key) = 0;
    virtual bool DeleteKey(std::string_view key) = 0;
    virtual bool DeleteAll() = 0;
    /// Every entry, ordered by key.
    virtual std::vector<PrefEntry> All() = 0;
    /// The value under `key` whatever its kind; nothing when the key is absent.
    virtual std::optional<PrefRawValue> GetRaw(std::string_view key) = 0;

    /// Runs `work` as one transaction: its writes are kept together when it returns true and no
    /// write in it failed, else all undone. True when they were kept. Not nested.
    virtual bool Transaction(const std::function<bool()>& work) = 0;
    /// Whether the store holds a score table (a store that could not be brought up to date has none).
    virtual bool KeepsScores() = 0;
    /// Adds a finished game; its id (above 0), or 0 when it could not be written.
    virtual std::int64_t AddScore(const ScoreRecord& record) = 0;
    /// The games of `mode` (every mode when empty), best first (ScoreRecord::RanksAbove), at most
    /// `limit` (negative: all).
    virtual std::vector<ScoreRecord> Scores(std::string_view mode, int limit) = 0;
    /// Deletes every finished game; true when none is left (a store without the table has none).
    virtual bool ClearScores() = 0;
};

/// Keeps everything in memory: the store's null twin, for tests and when no file can be used.
class MemoryPreferenceStore final : public PreferenceStore {
public:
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
    bool KeepsScores() override { return true; }
    std::int64_t AddScore(const ScoreRecord& record) override;
    std::vector<ScoreRecord> Scores(std::string_view mode, int limit) override;
    bool ClearScores() override;

private:
    std::vector<PrefEntry> entries_;  // sorted by key
    std::vector<ScoreRecord> scores_;
    std::int64_t lastScoreId_ = 0;
    PrefEntry* Find(std::string_view key);
};

/// The process-wide store the game reads and writes (a memory store until one is installed).
class Prefs {
public:
    static PreferenceStore& Current();
    /// Installs a store; returns the previous one.
    static std::unique_ptr<PreferenceStore> Install(std::unique_ptr<PreferenceStore> store);

    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) {
        return Current().GetInt(key, defaultValue);
    }
    static bool SetInt(std::string_view key, std::int32_t value) { return Current().SetInt(key, value); }
    static std::string GetString(std::string_view key, std::string_view defaultValue = {}) {
        return Current().GetString(key, defaultValue);
    }
    static bool SetString(std::string_view key, std::string_view value) { return Current().SetString(key, value); }
    static bool HasKey(std::string_view key) { return Current().HasKey(key); }
    static bool DeleteKey(std::string_view key) { return Current().DeleteKey(key); }
    static bool DeleteAll() { return Current().DeleteAll(); }

    /// The data folder: `override` when given, else $XDG_DATA_HOME/oldtown, else ~/.local/share/oldtown.
    static std::filesystem::path DataDirectory(const std::filesystem::path& override = {});
};

}  // namespace ot
