/*
 * Keeps preferences as key and value rows in a SQLite file, with the score table on the same
 * connection. Opening does the hard part: a file of a newer layout is opened read-only, any other
 * is checked step by step, and one that fails as unreadable, foreign or damaged is renamed aside
 * and replaced, with readable rows carried over from a damaged one. After that, reads fall back to
 * defaults or empty results, while writes of preferences go through Exec. Failed writes raise a
 * shared flag that Transaction clears at its start and consults before it commits.
 */
#include "platform/prefs/SqlitePreferenceStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

#include "platform/core/Log.h"
#include "platform/core/PrivateFiles.h"
#include "platform/prefs/StoreSchema.h"

namespace ot {

namespace {

constexpr int kBusyTimeoutMs = 2000;  // another process of ours may hold the write lock briefly

// Owns one prepared statement for the length of a scope. A failed prepare leaves it null, which
// tests as false and is harmless to finalize. It must be gone before its connection closes,
// because sqlite3_close refuses while statements remain.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
    ~Statement() { sqlite3_finalize(stmt); }
    explicit operator bool() const { return stmt != nullptr; }
};

// Has no colons or spaces, as it becomes part of a file name. It resolves to one second, so
// SetAside must still handle two equal names.
std::string Timestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// One value read from a damaged store, to be copied into its replacement.
struct SalvagedRow {
    std::string key;
    // SQLite's type code of the value. It decides which field CopyRows binds: integer, real, or
    // bytes for both text and blob.
    int kind = SQLITE_TEXT;
    std::string bytes;
    std::int64_t integer = 0;
    double real = 0;
};

// What opening a file found.
enum class Found { Ours, InUse, Link, CannotCreate, Unreadable, Foreign, Damaged };

// Extended codes carry the primary code in their low byte: SQLITE_BUSY_SNAPSHOT is 517, and 517 &
// 0xff is 5, SQLITE_BUSY.
bool IsBusy(int rc) {
    return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

// Why the prefs table is not ours; empty when it is (two columns, key the primary key, no NULL key).
std::string ForeignLayout(sqlite3* db, int& rc) {
    // Two results come back together: rc tells whether the questions could be asked, the text what
    // was found. With rc other than SQLITE_OK the text is SQLite's error; with SQLITE_OK a text
    // that is not empty names the foreign trait.
    Statement kind(db, "SELECT type FROM sqlite_master WHERE name = 'prefs'");
    if (!kind) return (rc = sqlite3_errcode(db)), sqlite3_errmsg(db);
    rc = sqlite3_step(kind.stmt);
    // No row means that nothing is called prefs, as in a file just created. That counts as ours,
    // and TryOpen adds the table afterwards.
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? (rc = SQLITE_OK, "") : sqlite3_errmsg(db);
    const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(kind.stmt, 0));
    rc = SQLITE_OK;
    if (type == nullptr || std::string_view(type) != "table") return "its prefs is not a table";
    Statement cols(db, "SELECT name, pk FROM pragma_table_info('prefs')");
    if (!cols) return (rc = sqlite3_errcode(db)), sqlite3_errmsg(db);
    int count = 0;
    bool keyIsPrimary = false;
    bool hasValue = false;
    while ((rc = sqlite3_step(cols.stmt)) == SQLITE_ROW) {
        ++count;
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(cols.stmt, 0));
        const std::string_view n = name != nullptr ? name : "";
        // pk is a column's 1-based place in the primary key, or 0 outside it. Asking for 1 on key
        // and 0 on value rules out a key made of both columns.
        if (n == "key") keyIsPrimary = sqlite3_column_int(cols.stmt, 1) == 1;
        if (n == "value") hasValue = sqlite3_column_int(cols.stmt, 1) == 0;
    }
    if (rc != SQLITE_DONE) return sqlite3_errmsg(db);
    rc = SQLITE_OK;
    if (count != 2 || !hasValue) return "its prefs table has other columns than key and value";
    if (!keyIsPrimary) return "its prefs table has no primary key";
    // SQLite lets a primary key that is not INTEGER hold NULLs unless the column is declared NOT
    // NULL, so the layout alone does not exclude them.
    Statement nulls(db, "SELECT 1 FROM prefs WHERE key IS NULL LIMIT 1");
    if (!nulls) return (rc = sqlite3_errcode(db)), sqlite3_errmsg(db);
    rc = sqlite3_step(nulls.stmt);
    if (rc == SQLITE_ROW) return (rc = SQLITE_OK), "its prefs table has NULL keys";
    if (rc != SQLITE_DONE) return sqlite3_errmsg(db);
    rc = SQLITE_OK;
    return "";
}

// The first line of PRAGMA quick_check; "ok" for a sound file.
std::string QuickCheck(sqlite3* db, int& rc) {
    // The argument 1 stops the check at the first problem, which is enough to condemn the file.
    Statement st(db, "PRAGMA quick_check(1)");
    if (!st) return (rc = sqlite3_errcode(db)), sqlite3_errmsg(db);
    rc = sqlite3_step(st.stmt);
    if (rc != SQLITE_ROW) return sqlite3_errmsg(db);
    rc = SQLITE_OK;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st.stmt, 0));
    std::string result = text != nullptr ? text : "";
    // A problem report may span several lines; joining them keeps the log entry on one.
    for (char& c : result) {
        if (c == '\n') c = ' ';
    }
    return result;
}

// Every row of the prefs table that can still be read, in order, until the first unreadable one.
std::vector<SalvagedRow> ReadableRows(sqlite3* db) {
    std::vector<SalvagedRow> rows;
    Statement st(db, "SELECT key, value FROM prefs");
    if (!st) return rows;
    // A read error ends the loop just as the end of the table does, so the rows gathered so far
    // are kept.
    while (sqlite3_step(st.stmt) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(st.stmt, 0));
        if (key == nullptr) continue;
        SalvagedRow r;
        r.key.assign(key, static_cast<std::size_t>(sqlite3_column_bytes(st.stmt, 0)));
        // The type is read before the value is fetched as text, since that fetch may convert the
        // column and make its type unreliable. NULL values are skipped because the new table does
        // not accept them.
        r.kind = sqlite3_column_type(st.stmt, 1);
        if (r.kind == SQLITE_NULL) continue;
        if (r.kind == SQLITE_INTEGER) r.integer = sqlite3_column_int64(st.stmt, 1);
        if (r.kind == SQLITE_FLOAT) r.real = sqlite3_column_double(st.stmt, 1);
        // The byte count below refers to the form fetched here, so this call has to come first.
        const void* bytes = r.kind == SQLITE_BLOB ? sqlite3_column_blob(st.stmt, 1) : sqlite3_column_text(st.stmt, 1);
        const int len = sqlite3_column_bytes(st.stmt, 1);
        if (bytes != nullptr && len > 0) r.bytes.assign(static_cast<const char*>(bytes), static_cast<std::size_t>(len));
        rows.push_back(std::move(r));
    }
    return rows;
}

// Opens the file as a database and checks that it is a sound store of ours. `db` is set only
// when it is; a damaged one leaves its readable rows in `salvage`.
Found TryOpen(const std::filesystem::path& file, int waitMs, sqlite3*& out, std::string& why,
              std::vector<SalvagedRow>& salvage) {
    out = nullptr;
    // Create the file ourselves first so it is private to its user from the start; never through a link.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    // O_NOFOLLOW makes open fail with ELOOP when the file itself is a link. Telling that apart
    // lets Open refuse a link instead of reporting a file that cannot be made.
    if (fd < 0) {
        const int err = errno;
        why = err == ELOOP ? "it is a symbolic link" : std::string("it cannot be created: ") + std::strerror(err);
        return err == ELOOP ? Found::Link : Found::CannotCreate;
    }
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    // The mode given to open applies only to a new file, so an existing one is narrowed to its
    // user here. The descriptor is closed before SQLite opens the file, because closing it later
    // would drop the POSIX locks SQLite holds.
    if (regular) ::fchmod(fd, 0600);
    ::close(fd);
    if (!regular) {
        why = "it is not a regular file";
        return Found::CannotCreate;
    }
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    // SQLite usually hands out a connection even when opening fails. It carries the error text, so
    // both the text and the extended code are taken before it is closed.
    if (rc != SQLITE_OK) {
        why = db != nullptr ? sqlite3_errmsg(db) : "cannot be opened";
        const int ext = db != nullptr ? sqlite3_extended_errcode(db) : rc;
        sqlite3_close(db);
        if (ext == SQLITE_CANTOPEN_SYMLINK) return Found::Link;
        return IsBusy(rc) ? Found::InUse : Found::Unreadable;
    }
    // Another program holding the file is waited for, up to waitMs, at every step below.
    sqlite3_busy_timeout(db, waitMs);
    // Ends a failed check: the reason is already a copy, so closing the connection cannot
    // invalidate it. A busy code in rc overrides the given finding, so a locked file is never
    // taken for a broken one and moved aside.
    auto fail = [&](Found found, std::string reason) {
        why = std::move(reason);
        sqlite3_close(db);
        return IsBusy(rc) ? Found::InUse : found;
    };
    char* err = nullptr;
    // Opening a database reads little or nothing of it, so the SELECT forces the schema to be
    // loaded. A file that is not a database at all shows itself here.
    rc = sqlite3_exec(db, "PRAGMA synchronous=FULL; SELECT count(*) FROM sqlite_master;", nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        std::string reason = err != nullptr ? err : sqlite3_errstr(rc);
        sqlite3_free(err);
        return fail(Found::Unreadable, reason);
    }
    // The layout is examined before the CREATE TABLE below, so a database with a prefs of another
    // shape gets no table from us.
    std::string foreign = ForeignLayout(db, rc);
    if (rc != SQLITE_OK) return fail(Found::Unreadable, foreign);
    if (!foreign.empty()) return fail(Found::Foreign, foreign);
    // value has no declared type, so SQLite stores integers as integers and text as text. The
    // typeof tests in GetInt and GetString depend on that.
    rc = sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL);", nullptr,
                      nullptr, &err);
    if (rc != SQLITE_OK) {
        std::string reason = err != nullptr ? err : sqlite3_errstr(rc);
        sqlite3_free(err);
        return fail(Found::Unreadable, reason);
    }
    const std::string check = QuickCheck(db, rc);
    if (rc != SQLITE_OK) return fail(Found::Unreadable, check);
    if (check != "ok") {
        // The rows are read while the connection is still open, as fail closes it. Other findings
        // leave salvage untouched.
        salvage = ReadableRows(db);
        return fail(Found::Damaged, "PRAGMA quick_check: " + check);
    }
    // waitMs covers the opening checks only; later reads and writes wait up to the usual 2000 ms.
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    out = db;
    return Found::Ours;
}

// Renames the store and its journal files aside (never deletes them); the new name, or empty.
std::filesystem::path SetAside(const std::filesystem::path& file, std::error_code& ec) {
    std::filesystem::path aside = file;
    aside += ".unreadable-" + Timestamp();
    // rename would replace an existing target, so a free name is sought first: a second file
    // within the same second gets "-2" at its end. exists follows links and misses a dangling one,
    // hence the extra is_symlink test.
    for (int n = 2; std::filesystem::exists(aside, ec) || std::filesystem::is_symlink(aside, ec); ++n) {
        aside = file;
        aside += ".unreadable-" + Timestamp() + "-" + std::to_string(n);
    }
    std::filesystem::rename(file, aside, ec);
    if (ec) return {};
    // SQLite finds these files by the database's name. Left behind, an old journal could be
    // applied to the new store; renamed with the same suffix, it stays usable with the old one.
    // Their errors go to sideEc, so the rename of the store itself decides the result.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        std::filesystem::path side = file;
        side += suffix;
        std::error_code sideEc;
        if (std::filesystem::exists(std::filesystem::symlink_status(side, sideEc))) {
            std::filesystem::path sideAside = aside;
            sideAside += suffix;
            std::filesystem::rename(side, sideAside, sideEc);
        }
    }
    return aside;
}

// Copies the rows read from a damaged store into its new replacement, in one transaction.
bool CopyRows(sqlite3* db, const std::vector<SalvagedRow>& rows) {
    // IMMEDIATE takes the write lock at once, so a competing writer is met here and not halfway
    // through the rows.
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    // A damaged table may yield the same key twice; the later row then replaces the earlier one
    // instead of failing the whole copy.
    Statement st(db, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)");
    bool ok = static_cast<bool>(st);
    for (std::size_t i = 0; ok && i < rows.size(); ++i) {
        const SalvagedRow& r = rows[i];
        sqlite3_bind_text(st.stmt, 1, r.key.data(), static_cast<int>(r.key.size()), SQLITE_TRANSIENT);
        if (r.kind == SQLITE_INTEGER) {
            sqlite3_bind_int64(st.stmt, 2, r.integer);
        } else if (r.kind == SQLITE_FLOAT) {
            sqlite3_bind_double(st.stmt, 2, r.real);
        } else if (r.kind == SQLITE_BLOB) {
            sqlite3_bind_blob(st.stmt, 2, r.bytes.data(), static_cast<int>(r.bytes.size()), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_text(st.stmt, 2, r.bytes.data(), static_cast<int>(r.bytes.size()), SQLITE_TRANSIENT);
        }
        ok = sqlite3_step(st.stmt) == SQLITE_DONE;
        // The statement must be reset before it can be bound again, and so that it is not still
        // running when the transaction ends.
        sqlite3_reset(st.stmt);
    }
    // A rollback that succeeds must still report failure, hence the final test of ok. A statement
    // that could not be prepared takes this path too, with no row tried.
    return sqlite3_exec(db, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
}

}  // namespace

std::filesystem::path SqlitePreferenceStore::FileIn(const std::filesystem::path& dataDirectory) {
    return dataDirectory / "prefs.sqlite3";
}

// Settles the file's fate in order: folder, layout version, checks, replacement if needed, then
// schema upgrade. A null result means no store. A file that is busy, a link or impossible to
// create stays under its name, and only the three findings about its content lead to a
// replacement.
std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Open(const std::filesystem::path& file,
                                                                   OpenFailure* failure, int inUseWaitMs) {
    OpenFailure ignored = OpenFailure::None;
    // With no place given by the caller, failures are written to a local, so the code below needs
    // no null tests.
    OpenFailure& failed = failure != nullptr ? *failure : ignored;
    failed = OpenFailure::None;
    std::string error;
    if (file.has_parent_path() && !PrivateFiles::MakeFolder(file.parent_path(), error)) {
        Log::Error("preference store folder cannot be made: ", error);
        failed = OpenFailure::Unusable;
        return nullptr;
    }
    // This comes before TryOpen because those checks may create a table or lead to the file being
    // moved aside, neither of which should happen to a newer game's data.
    if (const int version = StoreSchema::VersionOfFile(file); version > StoreSchema::kVersion) {
        return OpenNewer(file, version);
    }
    std::string why;
    sqlite3* db = nullptr;
    std::vector<SalvagedRow> salvage;
    const Found found = TryOpen(file, inUseWaitMs, db, why, salvage);
    std::filesystem::path aside;
    switch (found) {
        case Found::Ours:
            break;
        case Found::InUse:
            Log::Error("preference store ", file.string(), " is in use by another program (", why,
                       "); it was left as it is");
            failed = OpenFailure::InUse;
            return nullptr;
        case Found::Link:
            Log::Error("preference store ", file.string(), " is a symbolic link; it is refused and nothing is read or ",
                       "written through it");
            failed = OpenFailure::Refused;
            return nullptr;
        case Found::CannotCreate:
            Log::Error("preference store ", file.string(), ": ", why);
            failed = OpenFailure::Unusable;
            return nullptr;
        case Found::Unreadable:
        case Found::Foreign:
        case Found::Damaged: {
            std::error_code ec;
            // An empty file has nothing worth keeping, so aside stays empty and the same file is
            // opened again below.
            if (found == Found::Unreadable && std::filesystem::file_size(file, ec) == 0 && !ec) {
                why += "; it was empty";  // nothing to keep: the empty file is made a store below
            } else {
                // Keep the file for whoever wants to look at it; never delete what the player owns.
                aside = SetAside(file, ec);
                if (aside.empty()) {
                    Log::Error("preference store ", file.string(), " is unreadable (", why,
                               ") and cannot be moved aside: ", ec.message());
                    failed = OpenFailure::Unusable;
                    return nullptr;
                }
            }
            const char* what = found == Found::Foreign   ? " is not laid out as a preference store of ours ("
                               : found == Found::Damaged ? " is damaged ("
                                                         : " is unreadable (";
            // The second attempt gets its own list, so the rows saved from the damaged file
            // survive it. TryOpen changes why only on failure, so after a success why still holds
            // the first reason, which the log line below reports.
            std::vector<SalvagedRow> none;
            const Found again = TryOpen(file, inUseWaitMs, db, why, none);
            if (again != Found::Ours) {
                Log::Error("preference store ", file.string(), what, why, "); no new store can be made");
                failed = again == Found::InUse ? OpenFailure::InUse : OpenFailure::Unusable;
                return nullptr;
            }
            // A failed copy does not stop the opening: the new store starts without the old
            // values, and the file moved aside still has them.
            const bool copied = salvage.empty() || CopyRows(db, salvage);
            Log::Error("preference store ", file.string(), what, why, ")",
                       aside.empty() ? std::string() : "; it was moved to " + aside.string(),
                       salvage.empty() ? std::string()
                       : copied        ? "; its " + std::to_string(salvage.size()) + " readable values were copied"
                                       : "; its readable values could not be copied",
                       " and a new store was made");
            break;
        }
    }
    // From here the store owns the connection and its destructor closes it.
    auto store = std::unique_ptr<SqlitePreferenceStore>(new SqlitePreferenceStore(db, file));
    store->setAside_ = aside;
    // When the upgrade fails, scores_ stays null and preferences still work. AddScore, Scores and
    // ClearScores each handle that null.
    if (StoreSchema::Upgrade(db, why)) {
        store->scores_ = std::make_unique<ScoreTable>(db, file);
    } else {
        Log::Error("preference store ", file.string(), " cannot be brought up to date (", why,
                   "); its values are kept, but no scores are kept in it");
    }
    return store;
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    // scores_ uses this same connection but holds no statement between calls, so nothing of it is
    // pending when the connection closes.
    sqlite3_close(db_);
}

// Runs one statement that changes data. The key is bound only when the SQL has a parameter, so the
// statements that empty a table pass an empty one; a monostate value binds nothing. On failure
// writeFailed_ is raised as well, so that Transaction notices even when its caller ignores the
// result.
bool SqlitePreferenceStore::Exec(const char* sql, std::string_view key,
                                 const std::variant<std::monostate, std::int64_t, std::string_view>& value) {
    Statement st(db_, sql);
    if (!st) {
        writeFailed_ = true;
        Log::Error("preference store ", file_.string(), ": ", sqlite3_errmsg(db_));
        return false;
    }
    int idx = 1;
    if (sqlite3_bind_parameter_count(st.stmt) >= 1) {
        sqlite3_bind_text(st.stmt, idx++, key.data() != nullptr ? key.data() : "", static_cast<int>(key.size()),
                          SQLITE_TRANSIENT);
    }
    if (const auto* i = std::get_if<std::int64_t>(&value)) sqlite3_bind_int64(st.stmt, idx, *i);
    if (const auto* s = std::get_if<std::string_view>(&value)) {
        sqlite3_bind_text(st.stmt, idx, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
    }
    const int rc = sqlite3_step(st.stmt);
    if (rc != SQLITE_DONE) {
        writeFailed_ = true;
        Log::Error("preference store ", file_.string(), ": write of '", key, "' failed: ", sqlite3_errmsg(db_));
        return false;
    }
    return true;
}

// A value of another type counts as absent: the text "5" gives the default, although HasKey finds
// the key. The column is read as 64 bits first, so 3000000000 also gives the default instead of a
// truncated number.
std::int32_t SqlitePreferenceStore::GetInt(std::string_view key, std::int32_t defaultValue) {
    Statement st(db_, "SELECT value FROM prefs WHERE key = ?1 AND typeof(value) = 'integer'");
    if (!st) return defaultValue;
    sqlite3_bind_text(st.stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(st.stmt) != SQLITE_ROW) return defaultValue;
    const std::int64_t v = sqlite3_column_int64(st.stmt, 0);
    if (v < INT32_MIN || v > INT32_MAX) return defaultValue;  // not one of our integers
    return static_cast<std::int32_t>(v);
}

// The upsert replaces the value whatever its type was, so a key that held text becomes an integer.
bool SqlitePreferenceStore::SetInt(std::string_view key, std::int32_t value) {
    return Exec("INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                key, static_cast<std::int64_t>(value));
}

// A stored empty string is returned as such; the default stands for a missing key, another type or
// a failed read. The length comes from SQLite, so zero bytes inside the text survive.
std::string SqlitePreferenceStore::GetString(std::string_view key, std::string_view defaultValue) {
    Statement st(db_, "SELECT value FROM prefs WHERE key = ?1 AND typeof(value) = 'text'");
    if (!st) return std::string(defaultValue);
    sqlite3_bind_text(st.stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(st.stmt) != SQLITE_ROW) return std::string(defaultValue);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st.stmt, 0));
    const int len = sqlite3_column_bytes(st.stmt, 0);
    return text != nullptr ? std::string(text, static_cast<std::size_t>(len)) : std::string();
}

bool SqlitePreferenceStore::SetString(std::string_view key, std::string_view value) {
    // A view with null data would bind as SQL NULL, which the NOT NULL column refuses, so it is
    // stored as an empty string.
    return Exec("INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                key, std::string_view(value.data() != nullptr ? value : std::string_view("")));
}

bool SqlitePreferenceStore::HasKey(std::string_view key) {
    Statement st(db_, "SELECT 1 FROM prefs WHERE key = ?1");
    if (!st) return false;
    sqlite3_bind_text(st.stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    return sqlite3_step(st.stmt) == SQLITE_ROW;
}

// Deleting a key that does not exist succeeds, since the statement still runs to its end.
bool SqlitePreferenceStore::DeleteKey(std::string_view key) {
    return Exec("DELETE FROM prefs WHERE key = ?1", key, std::monostate{});
}

// Empties the preferences only; scores are removed by ClearScores.
bool SqlitePreferenceStore::DeleteAll() {
    return Exec("DELETE FROM prefs", std::string_view(), std::monostate{});
}

std::vector<PrefEntry> SqlitePreferenceStore::All() {
    std::vector<PrefEntry> out;
    Statement st(db_, "SELECT key, value FROM prefs ORDER BY key");
    if (!st) return out;
    while (sqlite3_step(st.stmt) == SQLITE_ROW) {
        // Every column may be NULL in a file someone else wrote: a NULL key is no entry, a NULL value reads as "".
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(st.stmt, 0));
        if (key == nullptr) continue;
        PrefEntry e;
        e.key.assign(key, static_cast<std::size_t>(sqlite3_column_bytes(st.stmt, 0)));
        // Integers keep their full 64 bits here, unlike in GetInt. Reals and blobs are delivered
        // as text.
        if (sqlite3_column_type(st.stmt, 1) == SQLITE_INTEGER) {
            e.value = static_cast<std::int64_t>(sqlite3_column_int64(st.stmt, 1));
        } else {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st.stmt, 1));
            e.value = text != nullptr ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(st.stmt, 1)))
                                      : std::string();
        }
        out.push_back(std::move(e));
    }
    return out;
}

std::optional<PrefRawValue> SqlitePreferenceStore::GetRaw(std::string_view key) {
    Statement st(db_, "SELECT value FROM prefs WHERE key = ?1");
    if (!st) return std::nullopt;
    sqlite3_bind_text(st.stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(st.stmt) != SQLITE_ROW) return std::nullopt;
    PrefRawValue raw;
    // The type is taken before the value is fetched, as fetching may convert it. The default case
    // covers text and also NULL, which ends as an empty Text value and so differs from a missing
    // key.
    switch (sqlite3_column_type(st.stmt, 0)) {
        case SQLITE_INTEGER:
            raw.kind = PrefRawValue::Kind::Integer;
            break;
        case SQLITE_FLOAT:
            raw.kind = PrefRawValue::Kind::Real;
            break;
        case SQLITE_BLOB:
            raw.kind = PrefRawValue::Kind::Blob;
            break;
        default:
            raw.kind = PrefRawValue::Kind::Text;
            break;
    }
    // A blob read as its bytes, any other kind as SQLite's text of it (NULL reads as nothing).
    const void* bytes =
        raw.kind == PrefRawValue::Kind::Blob ? sqlite3_column_blob(st.stmt, 0) : sqlite3_column_text(st.stmt, 0);
    const int len = sqlite3_column_bytes(st.stmt, 0);
    if (bytes != nullptr && len > 0) raw.text.assign(static_cast<const char*>(bytes), static_cast<std::size_t>(len));
    return raw;
}

// Opens without create or write rights, and skips the checks and the upgrade of Open, so the newer
// layout is left alone. SQLite itself refuses later writes, which then fail in Exec or
// ScoreTable::Add.
std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::OpenNewer(const std::filesystem::path& file,
                                                                        int version) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, nullptr) != SQLITE_OK) {
        Log::Error("preference store ", file.string(), " cannot be opened: ", db != nullptr ? sqlite3_errmsg(db) : "");
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Preparing is enough to learn whether the table and both columns exist; no row is read. The
    // temporary is finalized at the end of the condition, before the connection is closed.
    if (!Statement(db, "SELECT key, value FROM prefs LIMIT 1")) {
        Log::Error("preference store ", file.string(), " is of a newer version (", version,
                   ") whose values this version cannot read; it is left as it is and nothing is saved");
        sqlite3_close(db);
        return nullptr;
    }
    Log::Warning("preference store ", file.string(), " was written by a newer version of the game (layout ", version,
                 ", this one knows ", StoreSchema::kVersion, "); it is opened read-only and nothing is saved");
    auto store = std::unique_ptr<SqlitePreferenceStore>(new SqlitePreferenceStore(db, file));
    store->readOnly_ = true;
    // Scores are offered only if every column that Best reads is there; otherwise the store acts
    // as one without scores.
    if (Statement(db, "SELECT id, mode, seconds, kills, reached, gold, date FROM scores LIMIT 1")) {
        store->scores_ = std::make_unique<ScoreTable>(db, file);
    }
    return store;
}

// Runs work between BEGIN and COMMIT and keeps its writes only if it returns true and none of them
// failed. SQLite does not nest BEGIN, so a call from inside work fails without running its own
// work.
bool SqlitePreferenceStore::Transaction(const std::function<bool()>& work) {
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        Log::Error("preference store ", file_.string(), ": a transaction cannot begin: ", sqlite3_errmsg(db_));
        return false;
    }
    // A failure from before this transaction must not spoil it. Exec and AddScore raise the flag
    // again if something fails inside.
    writeFailed_ = false;
    const bool done = work() && !writeFailed_;
    if (done && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    // Only a failed COMMIT is logged here; when work returns false, its changes are undone without
    // a message.
    if (done) Log::Error("preference store ", file_.string(), ": a transaction cannot be kept: ", sqlite3_errmsg(db_));
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

std::int64_t SqlitePreferenceStore::AddScore(const ScoreRecord& record) {
    // A missing score table counts as a failed write, so a transaction that records a game
    // together with preferences keeps neither.
    if (!scores_) {
        writeFailed_ = true;
        Log::Error("preference store ", file_.string(), " keeps no scores; the game is not recorded");
        return 0;
    }
    const std::int64_t id = scores_->Add(record);
    if (id == 0) writeFailed_ = true;
    return id;
}

std::vector<ScoreRecord> SqlitePreferenceStore::Scores(std::string_view mode, int limit) {
    return scores_ ? scores_->Best(mode, limit) : std::vector<ScoreRecord>();
}

bool SqlitePreferenceStore::ClearScores() {
    // Without a score table there is nothing to clear, which counts as success.
    return !scores_ || Exec("DELETE FROM scores", std::string_view(), std::monostate{});
}

}  // namespace ot
