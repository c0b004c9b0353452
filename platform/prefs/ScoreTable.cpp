/*
 * Adds finished games to the scores table and reads them back in ranking order, over a SQLite
 * connection that its owner opens and closes. Add and Best each prepare, bind, step and finalize a
 * statement of their own, so nothing stays pending on the connection between calls. SQLite
 * failures are logged and show in the result; they are not thrown.
 */
#include "platform/prefs/ScoreTable.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>

#include "platform/core/Log.h"

namespace ot {

std::string ScoreTable::Now() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &tm);
    return buf;
}

std::int64_t ScoreTable::Add(const ScoreRecord& record) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(
            db_, "INSERT INTO scores(mode, seconds, kills, reached, gold, date) VALUES(?1, ?2, ?3, ?4, ?5, ?6)", -1,
            &st, nullptr) != SQLITE_OK) {
        Log::Error("preference store ", file_.string(), ": the score cannot be written: ", sqlite3_errmsg(db_));
        return 0;
    }
    const std::string date = record.date.empty() ? Now() : record.date;
    sqlite3_bind_text(st, 1, record.mode.c_str(), static_cast<int>(record.mode.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(st, 2, record.seconds);
    sqlite3_bind_int(st, 3, record.kills);
    sqlite3_bind_int(st, 4, record.reached);
    sqlite3_bind_int(st, 5, record.gold);
    sqlite3_bind_text(st, 6, date.c_str(), static_cast<int>(date.size()), SQLITE_TRANSIENT);
    // An INSERT yields no rows, so success is SQLITE_DONE. The code is kept because the statement
    // is finalized on both outcomes before it is judged.
    const int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        Log::Error("preference store ", file_.string(), ": the score cannot be written: ", sqlite3_errmsg(db_));
        return 0;
    }
    // This is the id of the connection's latest insert, so it is read before anything else inserts
    // through it.
    return sqlite3_last_insert_rowid(db_);
}

std::vector<ScoreRecord> ScoreTable::Best(std::string_view mode, int limit) {
    std::vector<ScoreRecord> out;
    sqlite3_stmt* st = nullptr;
    // The order must agree with ScoreRecord::RanksAbove: 300 seconds with 10 kills comes before
    // 300 with 8, and both before 250 with 50.
    if (sqlite3_prepare_v2(db_,
                           "SELECT id, mode, seconds, kills, reached, gold, date FROM scores"
                           " WHERE ?1 = '' OR mode = ?1 ORDER BY seconds DESC, kills DESC, id LIMIT ?2",
                           -1, &st, nullptr) != SQLITE_OK) {
        Log::Error("preference store ", file_.string(), ": the scores cannot be read: ", sqlite3_errmsg(db_));
        return out;
    }
    // A default string_view has null data, which would bind SQL NULL; the test for '' would then
    // fail and no game would match instead of every one.
    sqlite3_bind_text(st, 1, mode.data() != nullptr ? mode.data() : "", static_cast<int>(mode.size()),
                      SQLITE_TRANSIENT);
    sqlite3_bind_int(st, 2, limit);
    auto text = [st](int column) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
        return t != nullptr ? std::string(t, static_cast<std::size_t>(sqlite3_column_bytes(st, column)))
                            : std::string();
    };
    // A column another program filled with something other than a 32-bit number reads as 0.
    auto number = [st](int column) {
        if (sqlite3_column_type(st, column) != SQLITE_INTEGER) return std::int32_t{0};
        const std::int64_t v = sqlite3_column_int64(st, column);
        // 3000000000 is above INT32_MAX, so it gives 0 instead of a wrapped negative number.
        return v < INT32_MIN || v > INT32_MAX ? std::int32_t{0} : static_cast<std::int32_t>(v);
    };
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        ScoreRecord r;
        r.id = sqlite3_column_int64(st, 0);
        r.mode = text(1);
        r.seconds = number(2);
        r.kills = number(3);
        r.reached = number(4);
        r.gold = number(5);
        r.date = text(6);
        out.push_back(std::move(r));
    }
    // Rows read before the failure are still returned.
    if (rc != SQLITE_DONE) {
        Log::Error("preference store ", file_.string(), ": the scores cannot be read: ", sqlite3_errmsg(db_));
    }
    sqlite3_finalize(st);
    return out;
}

}  // namespace ot
