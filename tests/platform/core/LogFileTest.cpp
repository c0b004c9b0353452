// The log's files and memory: the ring of recent lines, the kept runs, the state folder's place.
#include "platform/core/LogFile.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/core/LogRing.h"
#include "platform/core/StateDirectory.h"
#include "support/EngineTest.h"

namespace ot::test {
namespace {

// Checks the in-memory ring of recent lines, the rotation of log files, and how the state folder
// is chosen and created. The file test opens the log several times in one temporary folder, as
// successive runs would, then reads the results back whole with ReadFile. A file that cannot be
// opened reads as empty text, so a missing log fails the searches for its lines instead of
// throwing.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(LogRingTest, keeps_the_last_lines_oldest_first_and_cuts_long_ones) {
    auto ring = std::make_unique<LogRing>();
    EXPECT_EQ(ring->size(), 0u);
    for (int i = 0; i < 250; ++i) ring->Push("line " + std::to_string(i));
    ASSERT_EQ(ring->size(), LogRing::kLines);
    EXPECT_EQ(ring->Line(0), "line 50");
    EXPECT_EQ(ring->Line(LogRing::kLines - 1), "line 249");
    ring->Push(std::string(1000, 'x'));
    EXPECT_EQ(ring->Line(LogRing::kLines - 1), std::string(LogRing::kLineBytes, 'x'));
    EXPECT_EQ(ring->Line(0), "line 51");
}

TEST(LogFileTest, opening_keeps_the_two_runs_before_and_never_writes_through_a_link) {
    TempDir dir;
    const std::filesystem::path victim = dir.path() / "victim.txt";
    std::ofstream(victim) << "keep me";
    // The log's own name starts out as a link to another file; opening has to put a real file
    // there, or the first run's lines would land in victim.txt.
    std::filesystem::create_symlink(victim, dir.path() / "oldtown.log");
    // The file object goes out of scope after each pass, so every Open counts as a new run. After
    // four, run 3 is in oldtown.log, run 2 in .1, run 1 in .2, and run 0 is gone.
    for (int run = 0; run < 4; ++run) {
        std::string error;
        auto file = LogFile::Open(dir.path(), LogLevel::Info, error);
        ASSERT_NE(file, nullptr) << error;
        Log::Info("run ", run);
        Log::Debug("below the file's level");
    }
    EXPECT_EQ(ReadFile(victim), "keep me");
    EXPECT_FALSE(std::filesystem::is_symlink(dir.path() / "oldtown.log"));
    const std::string last = ReadFile(dir.path() / "oldtown.log");
    EXPECT_NE(last.find("info    run 3\n"), std::string::npos) << last;
    EXPECT_EQ(last.find("below the file's level"), std::string::npos);
    EXPECT_NE(ReadFile(dir.path() / "oldtown.log.1").find("run 2\n"), std::string::npos);
    EXPECT_NE(ReadFile(dir.path() / "oldtown.log.2").find("run 1\n"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "oldtown.log.3"));
    // Exactly 0600: the mask keeps all the permission bits, so any group or other access would
    // fail the comparison.
    EXPECT_EQ((std::filesystem::status(dir.path() / "oldtown.log").permissions() & std::filesystem::perms::all),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // Lines at the file's level reach the ring of recent lines too.
    EXPECT_NE(Log::Recent().Line(Log::Recent().size() - 1).find("run 3"), std::string::npos);
}

TEST(StateDirectoryTest, follows_xdg_state_home_then_home_and_makes_private_folders) {
    struct Case {
        const char* state;
        const char* home;
        const char* expected;
    };
    // An absolute XDG_STATE_HOME wins. A relative one is ignored in favour of HOME, just like an
    // unset one, and with neither variable the path is empty.
    for (const Case& c : {Case{"/s", "/h", "/s/oldtown"}, Case{"relative", "/h", "/h/.local/state/oldtown"},
                          Case{nullptr, "/h", "/h/.local/state/oldtown"}, Case{nullptr, nullptr, ""}}) {
        c.state ? ::setenv("XDG_STATE_HOME", c.state, 1) : ::unsetenv("XDG_STATE_HOME");
        c.home ? ::setenv("HOME", c.home, 1) : ::unsetenv("HOME");
        EXPECT_EQ(StateDirectory::Path().string(), c.expected);
    }
    TempDir dir;
    std::string error;
    ASSERT_TRUE(StateDirectory::MakePrivate(dir.path() / "a" / "b", error)) << error;
    // The folder a is only a step on the way to b, yet it must be private as well.
    EXPECT_EQ(std::filesystem::status(dir.path() / "a").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    EXPECT_TRUE(StateDirectory::MakePrivate(dir.path() / "a" / "b", error)) << "an existing folder is fine";
    std::ofstream(dir.path() / "file") << "x";
    // A regular file already holds the name, so no folder can be made there.
    EXPECT_FALSE(StateDirectory::MakePrivate(dir.path() / "file", error));
    EXPECT_FALSE(StateDirectory::MakePrivate("", error));
}

}  // namespace
}  // namespace ot::test
