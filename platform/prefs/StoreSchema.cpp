/*
 * Reads the layout version that an SQLite store records in its user_version and runs the
 * migrations that bring it to kVersion. Upgrade takes the write lock first, then reads the
 * version, runs the remaining steps and stamps the new number inside that one transaction.
 * VersionOfFile answers from a path, over a read-only connection of its own.
 */
#include "platform/prefs/StoreSchema.h"

#include <sqlite3.h>

#include <array>
#include <system_error>

namespace ot {

namespace {

// migrations[n] takes a store from version n to n + 1.
constexpr std::array<const char*, StoreSchema::kVersion> kMigrations = {
    "CREATE TABLE IF NOT EXISTS scores("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " mode TEXT NOT NULL,"
    " seconds INTEGER NOT NULL,"
    " kills INTEGER NOT NULL,"
    " reached INTEGER NOT NULL,"
    " gold INTEGER NOT NULL,"
    " date TEXT NOT NULL);"
    "CREATE INDEX IF NOT EXISTS scores_rank ON scores(mode, seconds DESC, kills DESC, id);",
};

bool Exec(sqlite3* db, const std::string& sql, std::string& why) {
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    if (rc == SQLITE_OK) return true;
    // The text must be copied into why before sqlite3_free releases it; on success why keeps its
    // old value.
    why = err != nullptr ? err : sqlite3_errstr(rc);
    sqlite3_free(err);
    return false;
}

}  // namespace

int StoreSchema::Version(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr) != SQLITE_OK) return -1;
    const int version = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
    sqlite3_finalize(st);
    return version;
}

int StoreSchema::VersionOfFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec) || std::filesystem::file_size(file, ec) == 0) return 0;
    sqlite3* db = nullptr;
    int version = -1;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, nullptr) == SQLITE_OK)
        version = Version(db);
    // A failed open usually still hands back a connection, so the close runs on both paths;
    // closing null does nothing.
    sqlite3_close(db);
    return version;
}

bool StoreSchema::Upgrade(sqlite3* db, std::string& why) {
    if (!Exec(db, "BEGIN IMMEDIATE", why)) return false;
    // Read inside the write lock, so two processes opening an old store migrate it once.
    const int from = Version(db);
    bool ok = from >= 0 && from <= kVersion;
    if (!ok) why = from < 0 ? "its version cannot be read" : "it is of a newer version";
    // From 0 this runs kMigrations[0] and the stamp becomes 1; from 1 no step runs and an empty
    // transaction is committed.
    for (int v = from; ok && v < kVersion; ++v) ok = Exec(db, kMigrations[static_cast<std::size_t>(v)], why);
    if (ok && from < kVersion) ok = Exec(db, "PRAGMA user_version = " + std::to_string(kVersion), why);
    if (ok) return Exec(db, "COMMIT", why);
    // A separate string, so the rollback's own message cannot replace the reason in why.
    std::string ignored;
    Exec(db, "ROLLBACK", ignored);
    return false;
}

}  // namespace ot
