#pragma once
// The layout version of the preference store's database and the migrations between versions.

#include <filesystem>
#include <string>

struct sqlite3;

namespace ot {

/// Version 0 is the key-value table alone; version 1 adds the score table. The version is the
/// database's user_version. An older store is brought up to date in one transaction (all steps or
/// none); a store of a newer version is never touched (the caller opens it read-only).
class StoreSchema {
public:
    static constexpr int kVersion = 1;

    /// The store's version; -1 when it cannot be read.
    static int Version(sqlite3* db);
    /// The version recorded in the file, read without changing it; 0 for a missing or empty file,
    /// -1 when it is not a readable database.
    static int VersionOfFile(const std::filesystem::path& file);
    /// Runs the migrations from the store's version up to kVersion in one transaction; false (with
    /// `why`, nothing changed) when one fails or the store is newer.
    static bool Upgrade(sqlite3* db, std::string& why);
};

}  // namespace ot
