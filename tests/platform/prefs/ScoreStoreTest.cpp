// The store's layout versions and its score table on real SQLite files: the migration of a store
// made before scores existed, a newer store left alone, ranking, and transactions.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>

#include "platform/core/Log.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "platform/prefs/StoreSchema.h"
#include "support/EngineTest.h"

namespace ot::test {
namespace {

// Made by the game before the score table existed: a played game, 123 gold, a pistol and grenades.
constexpr const char* kOldPlayerData =
    "{\"UnlockProps\":null,\"BagProps\":{\"4\":{\"PropType\":4,\"Count\":20},\"8\":{\"PropType\":8,\"Count\":3}},"
    "\"BagCount\":5,\"Coin\":123}";

// Reads in binary mode, so the bytes compare exactly, zero bytes included.
std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Changes the file through a separate connection, as another program would, and closes it before
// returning. One call can run several statements. The ASSERT leaves only this helper and not the
// calling test. The error text belongs to SQLite and is released with sqlite3_free, which accepts
// null.
void Sql(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &err), SQLITE_OK) << (err != nullptr ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}

// Only mode, time and kills vary between games, as the ranking depends on them. The other fields
// are fixed so that a test can check they come back.
ScoreRecord Game(const char* mode, std::int32_t seconds, std::int32_t kills) {
    ScoreRecord r;
    r.mode = mode;
    r.seconds = seconds;
    r.kills = kills;
    r.reached = 2;
    r.gold = 9;
    r.date = "2026-12-24 12:00";
    return r;
}

class ScoreStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The log is shared by the tests, so it is cleared to make counts and searches cover this
        // test alone.
        Log::Reset();
        // The folder must exist beforehand, because CopyOldStore and Sql put a file there before
        // any store has been opened.
        std::filesystem::create_directories(File().parent_path());
    }
    std::filesystem::path File() const { return SqlitePreferenceStore::FileIn(dir_.path() / "data"); }
    // Works on a copy, so a migration never touches the saved asset.
    void CopyOldStore() {
        std::filesystem::copy_file(TestAssets() / "Saves" / "prefs-before-scores.sqlite3", File(),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    TempDir dir_;
};

TEST_F(ScoreStoreTest, a_store_made_before_scores_gains_the_table_and_keeps_every_value) {
    CopyOldStore();
    ASSERT_EQ(StoreSchema::VersionOfFile(File()), 0);
    {
        auto store = SqlitePreferenceStore::Open(File());
        ASSERT_TRUE(store);
        EXPECT_FALSE(store->readOnly());
        EXPECT_TRUE(store->KeepsScores());
        EXPECT_EQ(store->GetInt("Init"), 1);
        EXPECT_EQ(store->GetString("PlayerData"), kOldPlayerData);
        // Init and PlayerData are the two values. Scores live in their own table and must not show
        // up among the preferences.
        EXPECT_EQ(store->All().size(), 2u);
        EXPECT_TRUE(store->Scores("", -1).empty());
        // A stored score gives back a positive id, and 0 means it was not stored.
        EXPECT_GT(store->AddScore(Game("story", 95, 12)), 0);
    }
    EXPECT_EQ(StoreSchema::VersionOfFile(File()), StoreSchema::kVersion);
    EXPECT_EQ(Log::Count(LogLevel::Error), 0) << "the migration logs no error";
    // The first store was closed at the end of its block, so what is read now comes from the file.
    auto store = SqlitePreferenceStore::Open(File());
    ASSERT_TRUE(store);
    ASSERT_EQ(store->Scores("story", 10).size(), 1u);
    EXPECT_EQ(store->Scores("story", 10)[0].seconds, 95);
    EXPECT_EQ(store->GetString("PlayerData"), kOldPlayerData);
}

TEST_F(ScoreStoreTest, a_migration_that_fails_leaves_the_store_as_it_was) {
    CopyOldStore();
    // Another program's "scores" table without our columns: the migration's index cannot be made.
    Sql(File(), "CREATE TABLE scores(x); INSERT INTO scores VALUES('theirs');");
    auto store = SqlitePreferenceStore::Open(File());
    ASSERT_TRUE(store);
    // The store still opens when the migration fails. Only the scores are given up, and
    // preferences go on working.
    EXPECT_FALSE(store->KeepsScores());
    EXPECT_TRUE(Log::Contains("cannot be brought up to date", LogLevel::Error));
    EXPECT_EQ(store->GetString("PlayerData"), kOldPlayerData);
    EXPECT_TRUE(store->SetInt("Init", 2)) << "the values stay writable";
    EXPECT_EQ(store->AddScore(Game("story", 1, 1)), 0);
    store.reset();
    // The version stays at 0, so the file is not marked as migrated when the migration did not
    // finish.
    EXPECT_EQ(StoreSchema::VersionOfFile(File()), 0);
}

TEST_F(ScoreStoreTest, a_store_of_a_newer_version_is_read_only_and_never_altered) {
    CopyOldStore();
    // The version number is what makes the file count as newer. The extra column shows that scores
    // are still readable when the table holds more than this game knows.
    Sql(File(),
        "PRAGMA user_version = 7;"
        "CREATE TABLE scores(id INTEGER PRIMARY KEY, mode TEXT, seconds INT, kills INT, reached INT, gold INT,"
        " date TEXT, extra TEXT);"
        "INSERT INTO scores(mode, seconds, kills, reached, gold, date) VALUES('endless', 300, 80, 6, 40, 'd');");
    const std::string before = ReadBytes(File());
    // The time is compared as well as the bytes, so rewriting the file with the same content would
    // also be noticed.
    const auto modified = std::filesystem::last_write_time(File());
    {
        auto store = SqlitePreferenceStore::Open(File());
        ASSERT_TRUE(store);
        EXPECT_TRUE(store->readOnly());
        EXPECT_TRUE(Log::Contains("newer version", LogLevel::Warning));
        EXPECT_EQ(store->GetString("PlayerData"), kOldPlayerData) << "its values are read";
        ASSERT_EQ(store->Scores("endless", 10).size(), 1u) << "and its scores";
        EXPECT_FALSE(store->SetString("PlayerData", "{}"));
        EXPECT_FALSE(store->DeleteAll());
        EXPECT_EQ(store->AddScore(Game("story", 1, 1)), 0);
        // A transaction is refused as a whole too, not just the single writes tried above.
        EXPECT_FALSE(store->Transaction([&] { return store->SetInt("Init", 3); }));
    }
    EXPECT_EQ(ReadBytes(File()), before);
    EXPECT_EQ(std::filesystem::last_write_time(File()), modified);
    std::error_code ec;
    // A leftover journal would mean that a write had been started on the file.
    EXPECT_FALSE(std::filesystem::exists(File().string() + "-journal", ec));
}

TEST_F(ScoreStoreTest, scores_rank_by_time_survived_then_kills_then_the_earlier_game_in_each_mode) {
    auto file = SqlitePreferenceStore::Open(File());
    ASSERT_TRUE(file);
    MemoryPreferenceStore memory;
    // The same steps run on the SQLite store and the one in memory, so the two cannot drift apart.
    // The casts give both pointers one type, which the braced list needs.
    for (PreferenceStore* store : {static_cast<PreferenceStore*>(file.get()), static_cast<PreferenceStore*>(&memory)}) {
        SCOPED_TRACE(store == &memory ? "memory" : "sqlite");
        const std::int64_t first = store->AddScore(Game("story", 60, 5));
        store->AddScore(Game("story", 60, 9));
        const std::int64_t tie = store->AddScore(Game("story", 60, 5));
        store->AddScore(Game("story", 200, 0));
        store->AddScore(Game("endless", 500, 100));
        // The expected order is 200 seconds with 0 kills, 60 with 9, then the two games of 60 with
        // 5, the earlier one first. Time outranks kills, and the endless game stays out.
        const auto story = store->Scores("story", 10);
        ASSERT_EQ(story.size(), 4u);
        EXPECT_EQ(story[0].seconds, 200);
        EXPECT_EQ(story[1].kills, 9);
        EXPECT_EQ(story[2].id, first);
        EXPECT_EQ(story[3].id, tie);
        EXPECT_EQ(story[0].date, "2026-12-24 12:00");
        EXPECT_EQ(store->Scores("story", 2).size(), 2u);
        // An empty mode takes in every mode and a limit of -1 sets no limit, so the endless game
        // of 500 seconds leads the whole list.
        EXPECT_EQ(store->Scores("", -1).size(), 5u);
        EXPECT_EQ(store->Scores("", -1)[0].mode, "endless");
    }
}

TEST_F(ScoreStoreTest, a_transaction_keeps_both_writes_or_neither) {
    auto file = SqlitePreferenceStore::Open(File());
    ASSERT_TRUE(file);
    MemoryPreferenceStore memory;
    for (PreferenceStore* store : {static_cast<PreferenceStore*>(file.get()), static_cast<PreferenceStore*>(&memory)}) {
        SCOPED_TRACE(store == &memory ? "memory" : "sqlite");
        store->SetString("PlayerData", "old");
        EXPECT_TRUE(store->Transaction(
            [&] { return store->SetString("PlayerData", "paid") && store->AddScore(Game("story", 10, 1)) > 0; }));
        EXPECT_EQ(store->GetString("PlayerData"), "paid");
        EXPECT_EQ(store->Scores("", -1).size(), 1u);
        // Both writes inside succeed; it is the returned false that undoes them.
        EXPECT_FALSE(store->Transaction([&] {
            store->SetString("PlayerData", "paid twice");
            store->AddScore(Game("story", 20, 1));
            return false;
        }));
        EXPECT_EQ(store->GetString("PlayerData"), "paid");
        EXPECT_EQ(store->Scores("", -1).size(), 1u);
    }
    // A score the database refuses undoes the gold written before it, even when the work ignores it.
    file.reset();
    // The trigger is stored in the file, so the store opened next meets it. RAISE(ABORT) undoes
    // only the failing insert and leaves the transaction open, so the string written before it
    // would be committed if the store did not remember the failure.
    Sql(File(), "CREATE TRIGGER no_scores BEFORE INSERT ON scores BEGIN SELECT RAISE(ABORT, 'disk is full'); END;");
    file = SqlitePreferenceStore::Open(File());
    ASSERT_TRUE(file);
    // The work returns true, so only the store's own record of the refused score can make this
    // false.
    EXPECT_FALSE(file->Transaction([&] {
        file->SetString("PlayerData", "paid again");
        file->AddScore(Game("story", 30, 1));
        return true;
    }));
    file.reset();
    // Opened again so that the check reads what was committed to the file.
    file = SqlitePreferenceStore::Open(File());
    EXPECT_EQ(file->GetString("PlayerData"), "paid");
    EXPECT_EQ(file->Scores("", -1).size(), 1u);
}

}  // namespace
}  // namespace ot::test
