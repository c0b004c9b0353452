#pragma once
// Runs SQL straight on a store file, as a player's own tools (or a broken disk) could, so tests can
// build the stores the game must cope with.

#include <filesystem>
#include <string>

namespace ot::test {

/// Runs `sql` on the database file (made when missing); "" on success, else SQLite's message.
std::string RawSql(const std::filesystem::path& file, const std::string& sql);
/// The first column of the first row `sql` gives, as text ("" when no row); false with `value`
/// set to SQLite's message when the file cannot be opened or the query fails.
bool RawQuery(const std::filesystem::path& file, const std::string& sql, std::string& value);

}  // namespace ot::test

namespace ot::test {

/// Holds an exclusive lock on a database file, as another program writing to it would, until it goes.
class RawSqliteLock {
public:
    explicit RawSqliteLock(const std::filesystem::path& file);
    ~RawSqliteLock();
    RawSqliteLock(const RawSqliteLock&) = delete;
    RawSqliteLock& operator=(const RawSqliteLock&) = delete;
    bool held() const { return held_; }

private:
    void* db_ = nullptr;
    bool held_ = false;
};

}  // namespace ot::test
