#include "platform/prefs/SqlitePreferenceStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <ctime>

#include "platform/core/Log.h"
#include "platform/prefs/StoreSchema.h"

namespace ot {

namespace {

constexpr int kBusyTimeoutMs = 2000;  // another process of ours may hold the write lock briefly

struct Statement {
    sqlite3_stmt* stmt = nullptr;
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
    ~Statement() { sqlite3_finalize(stmt); }
    explicit operator bool() const { return stmt != nullptr; }
};

std::string Timestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Opens the file as a database and checks it can be read; null (db closed) when it cannot.
sqlite3* TryOpen(const std::filesystem::path& file, std::string& why) {
    // Create the file ourselves first so it is private to its user from the start.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        why = "cannot be created";
        return nullptr;
    }
    ::fchmod(fd, 0600);
    ::close(fd);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        why = db != nullptr ? sqlite3_errmsg(db) : "cannot be opened";
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    char* err = nullptr;
    const int rc = sqlite3_exec(db,
                                "PRAGMA synchronous=FULL;"
                                "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
                                "SELECT count(*) FROM prefs;",
                                nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        why = err != nullptr ? err : sqlite3_errstr(rc);
        sqlite3_free(err);
        sqlite3_close(db);
        return nullptr;
    }
    // The schema must be ours: a database of something else is unreadable to us too.
    Statement check(db, "SELECT key, value FROM prefs LIMIT 1");
    if (!check) {
        why = sqlite3_errmsg(db);
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

}  // namespace

std::filesystem::path SqlitePreferenceStore::FileIn(const std::filesystem::path& dataDirectory) {
    return dataDirectory / "prefs.sqlite3";
}

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Open(const std::filesystem::path& file) {
    std::error_code ec;
    if (file.has_parent_path() && !std::filesystem::exists(file.parent_path(), ec)) {
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) {
            Log::Error("preference store folder ", file.parent_path().string(), " cannot be made: ", ec.message());
            return nullptr;
        }
        // Only its user may look into the saved data.
        std::filesystem::permissions(file.parent_path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace, ec);
    }
    if (const int version = StoreSchema::VersionOfFile(file); version > StoreSchema::kVersion) {
        return OpenNewer(file, version);
    }
    std::string why;
    sqlite3* db = TryOpen(file, why);
    std::filesystem::path aside;
    if (db == nullptr && std::filesystem::exists(file, ec) && std::filesystem::file_size(file, ec) > 0) {
        // Keep the unreadable file for whoever wants to look at it; never delete what the player owns.
        aside = file;
        aside += ".unreadable-" + Timestamp();
        for (int n = 2; std::filesystem::exists(aside, ec); ++n) {
            aside = file;
            aside += ".unreadable-" + Timestamp() + "-" + std::to_string(n);
        }
        std::filesystem::rename(file, aside, ec);
        if (ec) {
            Log::Error("preference store ", file.string(), " is unreadable (", why,
                       ") and cannot be moved aside: ", ec.message());
            return nullptr;
        }
        for (const char* suffix : {"-journal", "-wal", "-shm"}) {
            std::filesystem::path side = file;
            side += suffix;
            if (std::filesystem::exists(side, ec)) {
                std::filesystem::path sideAside = aside;
                sideAside += suffix;
                std::filesystem::rename(side, sideAside, ec);
            }
        }
        Log::Error("preference store ", file.string(), " is unreadable (", why, "); it was moved to ", aside.string(),
                   " and a new store was made");
        db = TryOpen(file, why);
    }
    if (db == nullptr) {
        Log::Error("preference store ", file.string(), ": ", why);
        return nullptr;
    }
    auto store = std::unique_ptr<SqlitePreferenceStore>(new SqlitePreferenceStore(db, file));
    store->setAside_ = aside;
    if (StoreSchema::Upgrade(db, why)) {
        store->scores_ = std::make_unique<ScoreTable>(db, file);
    } else {
        Log::Error("preference store ", file.string(), " cannot be brought up to date (", why,
                   "); its values are kept, but no scores are kept in it");
    }
    return store;
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    sqlite3_close(db_);
}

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

std::int32_t SqlitePreferenceStore::GetInt(std::string_view key, std::int32_t defaultValue) {
    Statement st(db_, "SELECT value FROM prefs WHERE key = ?1 AND typeof(value) = 'integer'");
    if (!st) return defaultValue;
    sqlite3_bind_text(st.stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(st.stmt) != SQLITE_ROW) return defaultValue;
    const std::int64_t v = sqlite3_column_int64(st.stmt, 0);
    if (v < INT32_MIN || v > INT32_MAX) return defaultValue;  // not one of our integers
    return static_cast<std::int32_t>(v);
}

bool SqlitePreferenceStore::SetInt(std::string_view key, std::int32_t value) {
    return Exec("INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                key, static_cast<std::int64_t>(value));
}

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
    return Exec("INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                key, std::string_view(value.data() != nullptr ? value : std::string_view("")));
}

bool SqlitePreferenceStore::HasKey(std::string_view key) {
    Statement st(db_, "SELECT 1 FROM prefs WHERE key = ?1");
    if (!st) return false;
    sqlite3_bind_text(st.stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    return sqlite3_step(st.stmt) == SQLITE_ROW;
}

bool SqlitePreferenceStore::DeleteKey(std::string_view key) {
    return Exec("DELETE FROM prefs WHERE key = ?1", key, std::monostate{});
}

bool SqlitePreferenceStore::DeleteAll() {
    return Exec("DELETE FROM prefs", std::string_view(), std::monostate{});
}

std::vector<PrefEntry> SqlitePreferenceStore::All() {
    std::vector<PrefEntry> out;
    Statement st(db_, "SELECT key, value, typeof(value) FROM prefs ORDER BY key");
    if (!st) return out;
    while (sqlite3_step(st.stmt) == SQLITE_ROW) {
        PrefEntry e;
        e.key = reinterpret_cast<const char*>(sqlite3_column_text(st.stmt, 0));
        const std::string_view kind = reinterpret_cast<const char*>(sqlite3_column_text(st.stmt, 2));
        if (kind == "integer") {
            e.value = static_cast<std::int64_t>(sqlite3_column_int64(st.stmt, 1));
        } else {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st.stmt, 1));
            e.value =
                std::string(text != nullptr ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(st.stmt, 1)));
        }
        out.push_back(std::move(e));
    }
    return out;
}

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::OpenNewer(const std::filesystem::path& file,
                                                                        int version) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        Log::Error("preference store ", file.string(), " cannot be opened: ", db != nullptr ? sqlite3_errmsg(db) : "");
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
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
    if (Statement(db, "SELECT id, mode, seconds, kills, reached, gold, date FROM scores LIMIT 1")) {
        store->scores_ = std::make_unique<ScoreTable>(db, file);
    }
    return store;
}

bool SqlitePreferenceStore::Transaction(const std::function<bool()>& work) {
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        Log::Error("preference store ", file_.string(), ": a transaction cannot begin: ", sqlite3_errmsg(db_));
        return false;
    }
    writeFailed_ = false;
    const bool done = work() && !writeFailed_;
    if (done && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    if (done) Log::Error("preference store ", file_.string(), ": a transaction cannot be kept: ", sqlite3_errmsg(db_));
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

std::int64_t SqlitePreferenceStore::AddScore(const ScoreRecord& record) {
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

}  // namespace ot
