/*
 * Opens a SQLite connection for each call, runs the given SQL on it and closes it again, handing
 * SQLite's message back as text; the lock type instead keeps its connection open for its whole
 * life.
 */
#include "support/RawSqlite.h"

#include <sqlite3.h>

namespace ot::test {

std::string RawSql(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        std::string why = db != nullptr ? sqlite3_errmsg(db) : "cannot be opened";
        // SQLite can hand out a connection even when opening fails, so it is closed here too.
        sqlite3_close(db);
        return why;
    }
    char* err = nullptr;
    std::string why;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) why = err != nullptr ? err : "failed";
    sqlite3_free(err);
    sqlite3_close(db);
    return why;
}

bool RawQuery(const std::filesystem::path& file, const std::string& sql, std::string& value) {
    sqlite3* db = nullptr;
    value.clear();
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        value = db != nullptr ? sqlite3_errmsg(db) : "cannot be opened";
        sqlite3_close(db);
        return false;
    }
    sqlite3_stmt* st = nullptr;
    bool ok = sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK;
    if (ok) {
        const int rc = sqlite3_step(st);
        ok = rc == SQLITE_ROW || rc == SQLITE_DONE;
        // The text belongs to the statement, so it is copied into value before the finalize below;
        // a NULL column leaves value empty.
        const auto* text = rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) : nullptr;
        if (text != nullptr) value = text;
    }
    // The message belongs to the connection, so it is read before the statement and the connection
    // go.
    if (!ok) value = sqlite3_errmsg(db);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return ok;
}

RawSqliteLock::RawSqliteLock(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_ = db;
    // BEGIN EXCLUSIVE takes the lock at once, not at the first write, so held_ is settled when the
    // constructor returns.
    held_ = db != nullptr && sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
}

RawSqliteLock::~RawSqliteLock() {
    auto* db = static_cast<sqlite3*>(db_);
    if (held_) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

}  // namespace ot::test
