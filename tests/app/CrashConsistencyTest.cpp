// A save cut short by SIGKILL at any moment: the store still opens, passes quick_check, and holds
// the old value or the new one, never anything else, and nothing is ever set aside for it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include "support/EngineTest.h"
#include "support/RawSqlite.h"

namespace ot::test {
namespace {

// Starts `oldtown prefs set Coin --int value` on the data folder; its process id.
pid_t StartSave(const std::filesystem::path& dir, int value) {
    const pid_t child = ::fork();
    if (child == 0) {
        const std::string d = dir.string();
        const std::string v = std::to_string(value);
        std::freopen("/dev/null", "w", stderr);
        ::execl(OT_APP_BINARY, OT_APP_BINARY, "prefs", "set", "Coin", "--int", v.c_str(), "--data-dir", d.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return child;
}

// Waits for the process; true when it ran to the end with status 0.
bool Finished(pid_t child) {
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// How many saves to cut short: a handful by default, more for a long run (OT_CRASH_KILLS=500).
int Kills() {
    const char* env = std::getenv("OT_CRASH_KILLS");
    const int n = env != nullptr ? std::atoi(env) : 0;
    return n > 0 ? n : 6;
}

TEST(CrashConsistencyTest, a_save_killed_at_any_moment_leaves_the_old_or_the_new_value) {
    TempDir dir;
    const auto store = dir.path() / "prefs.sqlite3";
    ASSERT_TRUE(Finished(StartSave(dir.path(), 0)));
    // One whole save sets the scale of the moments to cut it at.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(Finished(StartSave(dir.path(), 1)));
    const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    std::mt19937 random(20261224);
    std::uniform_int_distribution<long long> moment(0, whole.count() * 5 / 4);
    int value = 1;
    int cut = 0;
    for (int i = 0; i < Kills(); ++i) {
        const int next = value + 1;
        const pid_t child = StartSave(dir.path(), next);
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (WIFSIGNALED(status)) ++cut;
        SCOPED_TRACE("kill " + std::to_string(i));
        std::string check;
        ASSERT_TRUE(RawQuery(store, "PRAGMA quick_check", check)) << check;
        ASSERT_EQ(check, "ok");
        std::string coin;
        ASSERT_TRUE(RawQuery(store, "SELECT value FROM prefs WHERE key = 'Coin'", coin)) << coin;
        ASSERT_TRUE(coin == std::to_string(value) || coin == std::to_string(next))
            << "holds " << coin << " after a save of " << next << " over " << value;
        value = std::stoi(coin);
    }
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        EXPECT_EQ(e.path().filename().string().find("unreadable"), std::string::npos) << e.path();
    }
    EXPECT_GT(cut, 0) << "at least one save was cut short";
    std::printf("%d of %d saves were cut short; the store held the old or the new value after each\n", cut, Kills());
}

}  // namespace
}  // namespace ot::test
