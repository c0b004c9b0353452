// The preference store on a real SQLite file: kinds, persistence, a second process, a broken file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "support/EngineTest.h"
#include "support/RawSqlite.h"

namespace ot::test {
namespace {

// Runs the preference store against real files in a temporary folder, and prepares bad files by
// hand or through raw SQLite before the store opens them. Tests of damaged, foreign or linked
// files take the bytes first, open the store, then check where the old file went, what was logged
// and what the store now holds. Two ways of failing are kept apart: a file that cannot be used is
// moved aside and replaced, while one that is locked or is a link stays where it is and no store
// is returned. The last test covers the choice of data folder and changes the process's
// environment.
std::string Bytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class SqlitePreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override { Log::Reset(); }
    // The data folder is not made here, so tests that go straight to Open also check that it
    // creates the folder.
    std::filesystem::path File() const { return SqlitePreferenceStore::FileIn(dir_.path() / "data"); }
    // Every file in the store's folder whose name starts with the store's.
    std::vector<std::string> FilesBesideStore() const {
        std::vector<std::string> out;
        // Entries are not filtered, so a journal or a copy renamed aside would show up too.
        for (const auto& e : std::filesystem::directory_iterator(File().parent_path())) {
            out.push_back(e.path().filename().string());
        }
        // Directory iteration has no fixed order, so the names are sorted before a test compares
        // them.
        std::sort(out.begin(), out.end());
        return out;
    }
    TempDir dir_;
};

TEST_F(SqlitePreferenceStoreTest, values_keep_their_kind_and_survive_a_reopen) {
    {
        auto store = SqlitePreferenceStore::Open(File());
        ASSERT_TRUE(store);
        EXPECT_TRUE(store->SetInt("Init", 1));
        EXPECT_TRUE(store->SetString("PlayerData", "{\"Coin\":5}"));
        EXPECT_TRUE(store->SetString("中文", "金币"));
        EXPECT_TRUE(store->SetInt("Init", 2));  // overwrite
    }
    auto store = SqlitePreferenceStore::Open(File());
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("Init"), 2);
    EXPECT_EQ(store->GetString("PlayerData"), "{\"Coin\":5}");
    EXPECT_EQ(store->GetString("中文"), "金币");
    // The kinds are kept apart: a value of the other kind counts as absent and is not converted.
    EXPECT_EQ(store->GetInt("PlayerData", 7), 7) << "a string read as an integer gives the default";
    EXPECT_EQ(store->GetString("Init", "d"), "d");
    EXPECT_EQ(store->GetInt("missing", -3), -3);
    EXPECT_TRUE(store->HasKey("Init"));
    EXPECT_TRUE(store->DeleteKey("Init"));
    EXPECT_FALSE(store->HasKey("Init"));
    // Init has just been deleted, which leaves PlayerData and the key in Chinese.
    ASSERT_EQ(store->All().size(), 2u);
    EXPECT_TRUE(store->DeleteAll());
    EXPECT_TRUE(store->All().empty());
}

TEST_F(SqlitePreferenceStoreTest, the_file_and_its_folder_are_private_to_their_user) {
    auto store = SqlitePreferenceStore::Open(File());
    ASSERT_TRUE(store);
    store->SetInt("x", 1);
    struct stat st {};
    ASSERT_EQ(::stat(File().c_str(), &st), 0);
    // st_mode also holds the file type, so it is masked down to the permission bits.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(File().parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(SqlitePreferenceStoreTest, a_second_process_sees_committed_writes) {
    auto store = SqlitePreferenceStore::Open(File());
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->SetString("PlayerData", "written by parent"));
    // The child opens its own store because an SQLite connection must not be carried across a
    // fork.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A separate process with its own connection: it must read the committed value and its
        // write must be visible to the parent at once.
        auto other = SqlitePreferenceStore::Open(File());
        // The write is tried only if the read gave the parent's value, so exit status 0 stands for
        // both having worked.
        const bool ok = other && other->GetString("PlayerData") == "written by parent" && other->SetInt("Child", 42);
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    // Waiting first guarantees that the child's write is finished before the parent looks for it.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The parent's connection has been open since before the fork and must still see the new
    // value, so it cannot answer from an old copy.
    EXPECT_EQ(store->GetInt("Child"), 42);
}

TEST_F(SqlitePreferenceStoreTest, an_unreadable_file_is_set_aside_never_deleted_and_replaced) {
    std::filesystem::create_directories(File().parent_path());
    {
        // The inner block closes the stream, so the junk is on disk before the store opens the
        // file.
        std::ofstream junk(File(), std::ios::binary);
        junk << "this is not a database, but the player's bytes must survive";
    }
    auto store = SqlitePreferenceStore::Open(File());
    ASSERT_TRUE(store);
    ASSERT_FALSE(store->setAside().empty());
    // setAside gives the path the old file was moved to, and is empty when nothing was moved.
    std::ifstream kept(store->setAside(), std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "this is not a database, but the player's bytes must survive");
    EXPECT_TRUE(Log::Contains("is unreadable", LogLevel::Error));
    EXPECT_TRUE(store->SetInt("Init", 1));
    EXPECT_EQ(store->GetInt("Init"), 1);
}

TEST_F(SqlitePreferenceStoreTest, a_store_held_by_another_program_is_in_use_never_set_aside) {
    {
        auto store = SqlitePreferenceStore::Open(File());
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->SetInt("Coin", 40));
    }
    {
        // The lock is released at the end of this block, which lets the last Open succeed.
        RawSqliteLock other(File());
        ASSERT_TRUE(other.held());
        SqlitePreferenceStore::OpenFailure failure = SqlitePreferenceStore::OpenFailure::None;
        EXPECT_FALSE(SqlitePreferenceStore::Open(File(), &failure, 200));
        EXPECT_EQ(failure, SqlitePreferenceStore::OpenFailure::InUse);
        EXPECT_TRUE(Log::Contains("is in use", LogLevel::Error));
        // A locked file can look like one that cannot be read. Moving it aside would take a good
        // store away from the program using it, so the folder must hold exactly the one file.
        EXPECT_EQ(FilesBesideStore(), (std::vector<std::string>{"prefs.sqlite3"})) << "nothing is renamed aside";
    }
    auto store = SqlitePreferenceStore::Open(File());
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->setAside().empty());
    EXPECT_EQ(store->GetInt("Coin"), 40);
}

TEST_F(SqlitePreferenceStoreTest, a_table_not_laid_out_as_ours_is_set_aside_and_never_written_into) {
    // Each layout misses in one way: a key that may be NULL, which SQLite permits in a text
    // primary key; no primary key; an extra column; other column names; and a view in place of a
    // table.
    const char* layouts[] = {
        "CREATE TABLE prefs(key TEXT PRIMARY KEY, value); INSERT INTO prefs VALUES(NULL, 1), ('Coin', 5);",
        "CREATE TABLE prefs(key TEXT, value); INSERT INTO prefs VALUES('Coin', 5);",
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value, note); INSERT INTO prefs VALUES('Coin', 5, 'x');",
        "CREATE TABLE prefs(name TEXT PRIMARY KEY NOT NULL, data); INSERT INTO prefs VALUES('Coin', 5);",
        "CREATE VIEW prefs AS SELECT 'Coin' AS key, 5 AS value;",
    };
    for (const char* layout : layouts) {
        SCOPED_TRACE(layout);
        // The layouts share one path, so the store and the file set aside in the previous round
        // are removed first.
        std::filesystem::remove_all(File().parent_path());
        std::filesystem::create_directories(File().parent_path());
        ASSERT_EQ(RawSql(File(), layout), "");
        const std::string before = Bytes(File());
        // Without this, the message logged for an earlier layout would satisfy the check for a
        // later one.
        Log::Reset();
        auto store = SqlitePreferenceStore::Open(File());
        ASSERT_TRUE(store);
        ASSERT_FALSE(store->setAside().empty());
        EXPECT_EQ(Bytes(store->setAside()), before) << "the other program's file is kept as it was";
        EXPECT_TRUE(Log::Contains("not laid out as a preference store", LogLevel::Error));
        // Nothing is carried over from a foreign table: its Coin of 5 does not appear in the new
        // store. A damaged store of the right layout is treated differently, as the next test
        // shows.
        EXPECT_TRUE(store->All().empty());
        EXPECT_TRUE(store->SetInt("Coin", 6));
        EXPECT_EQ(store->GetInt("Coin"), 6);
    }
}

TEST_F(SqlitePreferenceStoreTest, a_damaged_store_is_set_aside_after_its_readable_values_are_copied) {
    std::filesystem::create_directories(File().parent_path());
    std::string sql = "BEGIN; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL);";
    // Makes keys k1000 to k1199 with long values, enough to fill many pages. Deleting from k1100
    // on then leaves free pages behind, and 100 rows.
    for (int i = 0; i < 200; ++i)
        sql += "INSERT INTO prefs VALUES('k" + std::to_string(1000 + i) + "', '" + std::string(200, 'x') + "');";
    sql +=
        "DELETE FROM prefs WHERE key >= 'k1100'; INSERT INTO prefs VALUES('Init', 1), ('Real', 2.5), ('Blob', "
        "X'00FF'); COMMIT;";
    ASSERT_EQ(RawSql(File(), sql), "");
    {
        // Miscount the free pages in the header: every row still reads, but quick_check fails.
        std::fstream f(File(), std::ios::in | std::ios::out | std::ios::binary);
        // Byte 39 is the last byte of the free page count in SQLite's file header, so the count no
        // longer matches the real list while the table's pages stay untouched.
        f.seekp(39);
        f.put(static_cast<char>(0x7f));
    }
    const std::string before = Bytes(File());
    auto store = SqlitePreferenceStore::Open(File());
    ASSERT_TRUE(store);
    ASSERT_FALSE(store->setAside().empty());
    EXPECT_EQ(Bytes(store->setAside()), before);
    EXPECT_TRUE(Log::Contains("quick_check", LogLevel::Error));
    // The 100 rows left of the loop plus Init, Real and Blob make 103, so no readable value was
    // lost.
    EXPECT_EQ(store->All().size(), 103u);
    EXPECT_EQ(store->GetInt("Init"), 1);
    EXPECT_EQ(store->GetString("k1099"), std::string(200, 'x'));
    ASSERT_TRUE(store->GetRaw("Real") && store->GetRaw("Blob"));
    EXPECT_EQ(store->GetRaw("Real")->kind, PrefRawValue::Kind::Real);
    // The length is given because the text begins with a zero byte, which would otherwise end the
    // string at once.
    EXPECT_EQ(store->GetRaw("Blob")->text, std::string("\0\xff", 2));
    auto again = SqlitePreferenceStore::Open(File());
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->setAside().empty()) << "the new store passes the check";
}

TEST_F(SqlitePreferenceStoreTest, a_link_at_the_store_is_refused_and_its_target_left_alone) {
    std::filesystem::create_directories(File().parent_path());
    const auto target = dir_.path() / "elsewhere";
    std::ofstream(target) << "not ours";
    // Readable by others on purpose: if the store tightened permissions through the link, the mode
    // would change from 0644 and the check below would fail.
    std::filesystem::permissions(target, std::filesystem::perms(0644));
    std::filesystem::create_symlink(target, File());
    SqlitePreferenceStore::OpenFailure failure = SqlitePreferenceStore::OpenFailure::None;
    EXPECT_FALSE(SqlitePreferenceStore::Open(File(), &failure));
    EXPECT_EQ(failure, SqlitePreferenceStore::OpenFailure::Refused);
    EXPECT_TRUE(Log::Contains(File().string() + " is a symbolic link", LogLevel::Error));
    EXPECT_EQ(Bytes(target), "not ours");
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    EXPECT_TRUE(std::filesystem::is_symlink(File())) << "the link itself is not moved either";

    std::filesystem::remove(File());
    // This time the target does not exist, the case in which opening through the link would create
    // a file elsewhere.
    std::filesystem::create_symlink(dir_.path() / "dangling", File());
    EXPECT_FALSE(SqlitePreferenceStore::Open(File()));
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "dangling")) << "nothing is made through a link";
}

TEST_F(SqlitePreferenceStoreTest, a_null_value_reads_as_nothing_and_dump_survives_it) {
    std::filesystem::create_directories(File().parent_path());
    ASSERT_EQ(RawSql(File(),
                     "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value);"
                     "INSERT INTO prefs VALUES('Gone', NULL), ('Coin', 5);"),
              "");
    auto store = SqlitePreferenceStore::Open(File());
    ASSERT_TRUE(store);
    const std::vector<PrefEntry> all = store->All();
    ASSERT_EQ(all.size(), 2u);
    // The entries come sorted by key, so Coin is first and Gone second.
    EXPECT_EQ(all[1].key, "Gone");
    EXPECT_EQ(std::get<std::string>(all[1].value), "");
    // GetString treats NULL as no value and gives the default, whereas All lists the key with an
    // empty string.
    EXPECT_EQ(store->GetString("Gone", "d"), "d");
}

TEST_F(SqlitePreferenceStoreTest, a_store_that_cannot_be_made_reports_and_gives_null) {
    std::filesystem::create_directories(dir_.path() / "blocked");
    // A plain file with the folder's name makes it impossible to create the folder.
    std::ofstream(dir_.path() / "blocked" / "data");  // a file where the folder should be
    EXPECT_FALSE(SqlitePreferenceStore::Open(dir_.path() / "blocked" / "data" / "prefs.sqlite3"));
    EXPECT_GT(Log::Count(LogLevel::Error), 0u);
}

TEST(PrefsTest, data_directory_follows_the_override_then_xdg_then_home) {
    const char* oldHome = std::getenv("HOME");
    // Copied into a string because the setenv calls below may invalidate the pointer from getenv.
    // HOME is put back at the end, since later tests share the environment.
    const std::string savedHome = oldHome != nullptr ? oldHome : "";
    // An override is used as it stands, with no folder name added to it.
    EXPECT_EQ(Prefs::DataDirectory("/tmp/x"), std::filesystem::path("/tmp/x"));
    ::setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(Prefs::DataDirectory(), std::filesystem::path("/data/home/oldtown"));
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    ::setenv("HOME", "/home/player", 1);
    // A relative XDG_DATA_HOME is ignored, so the folder falls back to the one under HOME.
    EXPECT_EQ(Prefs::DataDirectory(), std::filesystem::path("/home/player/.local/share/oldtown"));
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
}  // namespace ot::test
