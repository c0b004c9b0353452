// `oldtown scores`: the table of finished games printed from a shell, for one mode or both.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "app/GameProcess.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "support/EngineTest.h"

namespace ot::test {
namespace {

using Printed = GameResult;

// Checks the game's score listing from outside: rows go straight into the SQLite store of a
// temporary directory, then the game runs as its own process and its status and printed text are
// compared. The runs of a test share nothing but that directory, so each command sees what earlier
// calls left in the store. The tests cover order and layout, a missing store, a reset, and a store
// marked with a newer version.
Printed RunGame(const std::string& args) {
    return RunGameProcess(args);
}

Printed Scores(const std::string& args) {
    return RunGame("scores " + args);
}

// Reads in binary mode so that two calls can be compared byte for byte.
std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ScoresCommandTest : public ::testing::Test {
protected:
    // The single quotes keep a path with spaces as one argument.
    std::string DataDir() const { return "--data-dir '" + dir_.path().string() + "'"; }
    // An ASSERT in here ends this helper, not the test that called it; the test goes on and fails
    // again at its own checks.
    void Played(const char* mode, int seconds, int kills, int reached, int gold) {
        auto store = SqlitePreferenceStore::Open(SqlitePreferenceStore::FileIn(dir_.path()));
        ASSERT_TRUE(store);
        ScoreRecord r{0, mode, seconds, kills, reached, gold, "2026-12-24 12:00"};
        ASSERT_GT(store->AddScore(r), 0);
    }
    TempDir dir_;
};

TEST_F(ScoresCommandTest, prints_each_modes_games_best_first_or_only_the_mode_asked_for) {
    // The shorter game is stored first and has more kills, so neither insertion order nor kills
    // could put the 125 s game on top.
    Played("story", 95, 3, 2, 12);
    Played("story", 125, 1, 3, 14);
    Played("endless", 605, 210, 7, 190);
    const Printed all = Scores(DataDir());
    EXPECT_EQ(all.status, 0);
    // Seconds print as minutes and padded seconds: 125 is 2:05, 95 is 1:35 and 605 is 10:05. The
    // same stored number, reached, is headed level for story and wave for endless.
    EXPECT_EQ(all.out,
              "story: 2 games\n"
              "     #   survived   kills     level    gold  date\n"
              "     1       2:05       1         3      14  2026-12-24 12:00\n"
              "     2       1:35       3         2      12  2026-12-24 12:00\n"
              "endless: 1 game\n"
              "     #   survived   kills      wave    gold  date\n"
              "     1      10:05     210         7     190  2026-12-24 12:00\n");
    const Printed endless = Scores("--mode endless " + DataDir());
    EXPECT_EQ(endless.status, 0);
    EXPECT_EQ(endless.out.substr(0, endless.out.find('\n')), "endless: 1 game");
    EXPECT_EQ(endless.out.find("story"), std::string::npos);
}

TEST_F(ScoresCommandTest, a_missing_store_is_not_made_and_a_bad_mode_is_refused) {
    EXPECT_EQ(Scores(DataDir()).out, "story: 0 games\nendless: 0 games\n");
    // Must come after the listing above, since it proves that reading scores did not create the
    // file.
    EXPECT_FALSE(std::filesystem::exists(SqlitePreferenceStore::FileIn(dir_.path())));
    EXPECT_EQ(Scores("--mode arcade " + DataDir()).status, 2);
    EXPECT_EQ(Scores("--mode " + DataDir()).status, 2);
    // The quotes carry the semicolon through the shell, so the whole text arrives as the value of
    // --mode.
    EXPECT_EQ(Scores("--mode 'story; DROP TABLE scores' " + DataDir()).status, 2);
}

TEST_F(ScoresCommandTest, prefs_reset_deletes_the_recorded_games_with_the_saved_values) {
    Played("story", 95, 3, 2, 12);
    Played("endless", 605, 210, 7, 190);
    // Without a saved value, the empty dump after the reset would prove nothing.
    ASSERT_EQ(RunGame("prefs set Init --int 1 " + DataDir()).status, 0);
    EXPECT_EQ(RunGame("prefs reset --yes " + DataDir()).status, 0);
    EXPECT_EQ(RunGame("prefs dump " + DataDir()).out, "{}\n");
    EXPECT_EQ(Scores(DataDir()).out, "story: 0 games\nendless: 0 games\n");
}

TEST_F(ScoresCommandTest, a_store_of_a_newer_version_is_played_and_listed_without_being_altered) {
    const auto file = SqlitePreferenceStore::FileIn(dir_.path());
    std::filesystem::copy_file(TestAssets() / "Saves" / "prefs-before-scores.sqlite3", file);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA user_version = 9;"
                           "CREATE TABLE scores(id INTEGER PRIMARY KEY, mode TEXT, seconds INT, kills INT, reached INT,"
                           " gold INT, date TEXT, replay BLOB);"
                           "INSERT INTO scores VALUES(1, 'endless', 61, 2, 1, 6, '2030-01-01 10:00', NULL);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Closed before the bytes are read, so this connection has finished with the file when the
    // reference copy is taken.
    sqlite3_close(db);
    const std::string before = Bytes(file);
    EXPECT_EQ(RunGame("--headless --scene game --seconds 1 " + DataDir()).status, 0);
    EXPECT_EQ(Scores("--mode endless " + DataDir()).out,
              "endless: 1 game\n"
              "     #   survived   kills      wave    gold  date\n"
              "     1       1:01       2         1       6  2030-01-01 10:00\n");
    EXPECT_EQ(RunGame("prefs reset --yes " + DataDir()).status, 1) << "read-only: neither values nor games go";
    EXPECT_EQ(Bytes(file), before);
}

}  // namespace
}  // namespace ot::test
