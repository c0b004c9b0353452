#pragma once
// The table of finished games inside the preference store's database.

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/prefs/ScoreRecord.h"

struct sqlite3;

namespace ot {

/// Reads and writes the "scores" table of an open store (StoreSchema version 1). The connection
/// stays its owner's; failures are logged with the store's file and give 0 or an empty list.
class ScoreTable {
public:
    ScoreTable(sqlite3* db, std::filesystem::path file) : db_(db), file_(std::move(file)) {}

    /// Adds a game (its id is ignored; an empty date becomes now); the new id, or 0.
    std::int64_t Add(const ScoreRecord& record);
    /// The games of `mode` (every mode when empty), best first (ScoreRecord::RanksAbove), at most
    /// `limit` of them (negative: all).
    std::vector<ScoreRecord> Best(std::string_view mode, int limit);

    /// Now as the table writes dates: "yyyy-MM-dd HH:mm", local time.
    static std::string Now();

private:
    sqlite3* db_;
    std::filesystem::path file_;
};

}  // namespace ot
