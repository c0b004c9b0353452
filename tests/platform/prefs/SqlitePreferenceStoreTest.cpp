// The preference store on a real SQLite file: kinds, persistence, a second process, a broken file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "platform/core/Log.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "support/EngineTest.h"

namespace ot::test {
namespace {

class SqlitePreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override { Log::Reset(); }
    std::filesystem::path File() const { return SqlitePreferenceStore::FileIn(dir_.path() / "data"); }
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
    EXPECT_EQ(store->GetInt("PlayerData", 7), 7) << "a string read as an integer gives the default";
    EXPECT_EQ(store->GetString("Init", "d"), "d");
    EXPECT_EQ(store->GetInt("missing", -3), -3);
    EXPECT_TRUE(store->HasKey("Init"));
    EXPECT_TRUE(store->DeleteKey("Init"));
    EXPECT_FALSE(store->HasKey("Init"));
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
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(File().parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(SqlitePreferenceStoreTest, a_second_process_sees_committed_writes) {
    auto store = SqlitePreferenceStore::Open(File());
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->SetString("PlayerData", "written by parent"));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A separate process with its own connection: it must read the committed value and its
        // write must be visible to the parent at once.
        auto other = SqlitePreferenceStore::Open(File());
        const bool ok = other && other->GetString("PlayerData") == "written by parent" && other->SetInt("Child", 42);
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(store->GetInt("Child"), 42);
}

TEST_F(SqlitePreferenceStoreTest, an_unreadable_file_is_set_aside_never_deleted_and_replaced) {
    std::filesystem::create_directories(File().parent_path());
    {
        std::ofstream junk(File(), std::ios::binary);
        junk << "this is not a database, but the player's bytes must survive";
    }
    auto store = SqlitePreferenceStore::Open(File());
    ASSERT_TRUE(store);
    ASSERT_FALSE(store->setAside().empty());
    std::ifstream kept(store->setAside(), std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "this is not a database, but the player's bytes must survive");
    EXPECT_TRUE(Log::Contains("is unreadable", LogLevel::Error));
    EXPECT_TRUE(store->SetInt("Init", 1));
    EXPECT_EQ(store->GetInt("Init"), 1);
}

TEST_F(SqlitePreferenceStoreTest, a_store_that_cannot_be_made_reports_and_gives_null) {
    std::filesystem::create_directories(dir_.path() / "blocked");
    std::ofstream(dir_.path() / "blocked" / "data");  // a file where the folder should be
    EXPECT_FALSE(SqlitePreferenceStore::Open(dir_.path() / "blocked" / "data" / "prefs.sqlite3"));
    EXPECT_GT(Log::Count(LogLevel::Error), 0u);
}

TEST(PrefsTest, data_directory_follows_the_override_then_xdg_then_home) {
    const char* oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome != nullptr ? oldHome : "";
    EXPECT_EQ(Prefs::DataDirectory("/tmp/x"), std::filesystem::path("/tmp/x"));
    ::setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(Prefs::DataDirectory(), std::filesystem::path("/data/home/oldtown"));
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    ::setenv("HOME", "/home/player", 1);
    EXPECT_EQ(Prefs::DataDirectory(), std::filesystem::path("/home/player/.local/share/oldtown"));
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
}  // namespace ot::test
