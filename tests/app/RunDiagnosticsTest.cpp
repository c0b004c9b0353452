// What a run leaves for a bug report: its log (kept for three runs, stamped, headed) and, when it
// crashes, a report with the cause, a backtrace, the last log lines and the scene.
#include <gtest/gtest.h>
#include <signal.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameProcess.h"
#include "support/EngineTest.h"

namespace ot::test {
namespace {

// A file that cannot be opened gives an empty string, so a search in a missing log fails its
// expectation instead of throwing.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The newline that ends the text adds no extra line, but a blank line in the middle is kept, and
// IsStamped rejects it.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// "   12.345 info    text": seconds since start with three decimals, a level, then the text.
bool IsStamped(const std::string& line) {
    // In the example above, i is 3 and the dot is at 5. The digits at 3 and 4 and the decimals at
    // 6 to 8 are checked, which leaves i at 9 for the level.
    std::size_t i = line.find_first_not_of(' ');
    const std::size_t dot = line.find('.', i);
    // A dot with no digit before it is refused, as is a line without a dot or with nothing but
    // spaces.
    if (i == std::string::npos || dot == std::string::npos || dot == i) return false;
    for (; i < dot; ++i) {
        if (std::isdigit(static_cast<unsigned char>(line[i])) == 0) return false;
    }
    for (i = dot + 1; i < dot + 4; ++i) {
        if (i >= line.size() || std::isdigit(static_cast<unsigned char>(line[i])) == 0) return false;
    }
    for (const char* level : {"debug   ", "info    ", "warning ", "error   "}) {
        // Nine characters are compared: one space and the level padded to eight. At least one
        // character of text must follow, so a bare stamp does not count.
        if (line.compare(i, 9, std::string(" ") + level) == 0) return line.size() > i + 9;
    }
    return false;
}

// The text of a stamped line.
std::string TextOf(const std::string& line) {
    // The text starts 13 places from the dot: the dot, three decimals, one space and the
    // eight-wide level. An unstamped line gives an empty string, which matches none of the
    // prefixes looked for.
    return IsStamped(line) ? line.substr(line.find('.') + 13) : "";
}

// The state and data folders both lie in the test's own temporary folder, handed to the game
// through XDG_STATE_HOME and --data-dir. Runs within one test therefore share logs and saved
// records, while the next test starts with none.
class RunDiagnosticsTest : public ::testing::Test {
protected:
    std::filesystem::path StateDir() const { return dir_.path() / "state" / "oldtown"; }
    std::string Env() const { return "XDG_STATE_HOME='" + (dir_.path() / "state").string() + "'"; }
    // The spaces at both ends let this be joined between other words of a command without gluing
    // them together.
    std::string DataDir() const { return " --data-dir '" + (dir_.path() / "data").string() + "' "; }
    GameResult Run(const std::string& args) const { return RunGameProcess("--headless" + DataDir() + args, Env()); }
    // Only names that begin with "crash-" are taken, so the logs in the same folder are passed
    // over. Listing a folder that does not exist throws, so a run must have created it first.
    std::vector<std::filesystem::path> CrashReports() const {
        std::vector<std::filesystem::path> found;
        for (const auto& e : std::filesystem::directory_iterator(StateDir())) {
            if (e.path().filename().string().rfind("crash-", 0) == 0) found.push_back(e.path());
        }
        return found;
    }
    TempDir dir_;
};

TEST_F(RunDiagnosticsTest, each_run_writes_a_stamped_log_and_the_two_runs_before_it_are_kept) {
    // The level names the run that wrote each log. After four runs the newest, error, is in
    // oldtown.log, warning and info have moved to .1 and .2, and debug is gone.
    for (const char* level : {"debug", "info", "warning", "error"}) {
        ASSERT_EQ(Run(std::string("--frames 3 --log-level ") + level).status, 0);
    }
    EXPECT_NE(ReadFile(StateDir() / "oldtown.log").find("at level error"), std::string::npos);
    EXPECT_NE(ReadFile(StateDir() / "oldtown.log.1").find("at level warning"), std::string::npos);
    EXPECT_NE(ReadFile(StateDir() / "oldtown.log.2").find("at level info"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(StateDir() / "oldtown.log.3"));
    // The mask leaves only the read, write and execute bits, which must give the owner everything
    // and the group and others nothing.
    EXPECT_EQ(std::filesystem::status(StateDir()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);

    // Every line carries the seconds since start and its level.
    const auto lines = Lines(ReadFile(StateDir() / "oldtown.log.2"));
    for (const std::string& line : lines) EXPECT_TRUE(IsStamped(line)) << line;
    // Without a minimum the loop above would also pass on an empty log.
    EXPECT_GE(lines.size(), 4u);
}

TEST_F(RunDiagnosticsTest, every_log_is_headed_by_the_version_content_renderer_and_audio_device) {
    // Even at the quietest level the heading is there, in this order.
    ASSERT_EQ(Run("--frames 3 --log-level error").status, 0);
    const std::string log = ReadFile(StateDir() / "oldtown.log");
    const auto lines = Lines(ReadFile(StateDir() / "oldtown.log"));
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(TextOf(lines[0]), "oldtown " OT_TEST_VERSION);
    EXPECT_EQ(TextOf(lines[1]).rfind("content: ", 0), 0u) << lines[1];
    // "content: <16 hex digits> (<N> files)"
    const std::string content = TextOf(lines[1]);
    // "content: " takes 9 characters and the 16 hex digits fill 9 to 24, so the first other
    // character is at 25. The count starts at 27, after " (", and must run up to the closing "
    // files)", which is 7 long. With 12 files the line has 36 characters and the count ends at 29.
    EXPECT_EQ(content.find_first_not_of("0123456789abcdef", 9), 25u) << content;
    EXPECT_EQ(content.compare(25, 2, " ("), 0) << content;
    EXPECT_EQ(content.find_first_not_of("0123456789", 27), content.size() - 7) << content;
    EXPECT_EQ(content.substr(content.size() - 7), " files)") << content;
    std::size_t renderer = 0;
    std::size_t audio = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (TextOf(lines[i]).rfind("renderer: ", 0) == 0) renderer = i;
        if (TextOf(lines[i]).rfind("audio: ", 0) == 0) audio = i;
    }
    EXPECT_GT(renderer, 1u);
    EXPECT_GT(audio, renderer);
}

TEST_F(RunDiagnosticsTest, stderr_shows_only_problems_unless_verbose) {
    const GameResult quiet = Run("--frames 3");
    ASSERT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.err, "");
    const GameResult verbose = Run("--frames 3 --verbose");
    ASSERT_EQ(verbose.status, 0);
    EXPECT_NE(verbose.err.find("[info] oldtown "), std::string::npos) << verbose.err;
    const GameResult problem = Run("--frames 3 --scene no_such_scene");
    EXPECT_EQ(problem.status, 1);
    EXPECT_NE(problem.err.find("[error] scene 'no_such_scene' not found"), std::string::npos) << problem.err;
}

TEST_F(RunDiagnosticsTest, a_crash_leaves_a_report_with_a_backtrace_naming_the_game_and_says_where) {
    struct Case {
        const char* how;
        int signal;
        const char* cause;
    };
    // An uncaught exception ends in std::terminate, which aborts, so it shares SIGABRT with the
    // first case; only the cause line in the report tells them apart.
    for (const Case& c : {Case{"abort", SIGABRT, "signal: 6 SIGABRT"},
                          Case{"exception", SIGABRT, "uncaught exception: a test of the crash report"},
                          Case{"segv", SIGSEGV, "signal: 11 SIGSEGV"}}) {
        SCOPED_TRACE(c.how);
        // The cases share one state folder. Emptying it makes the single report found below the
        // one from this crash.
        std::filesystem::remove_all(StateDir());
        const GameResult r = Run(std::string("--frames 5 --debug-crash ") + c.how);
        EXPECT_EQ(r.signal, c.signal);
        const auto reports = CrashReports();
        ASSERT_EQ(reports.size(), 1u);
        const std::string name = reports[0].filename().string();
        EXPECT_EQ(name.size(), std::string("crash-20261224-115918.txt").size()) << name;
        // The name is "crash-", eight digits, a dash at 14, six digits from 15 and ".txt". The six
        // digits are taken from the name itself, so this pins the dash and the ending, not the
        // time.
        std::string ending = "-";
        ending += name.substr(15, 6) + ".txt";
        EXPECT_EQ(name.substr(14), ending) << name;
        const std::string report = ReadFile(reports[0]);
        EXPECT_NE(report.find("version: " OT_TEST_VERSION "\n"), std::string::npos) << report;
        EXPECT_NE(report.find(c.cause), std::string::npos) << report;
        EXPECT_NE(report.find("scene: startup\n"), std::string::npos) << report;
        EXPECT_NE(report.find("backtrace:\n"), std::string::npos);
        EXPECT_NE(report.find("CrashOnPurpose"), std::string::npos) << "the game's own frame is named:\n" << report;
        // The position is passed to the searches below, so they match only within the last log
        // lines and not in the head of the report, which carries the version as well.
        const std::size_t recent = report.find("last log lines:\n");
        ASSERT_NE(recent, std::string::npos);
        EXPECT_NE(report.find("oldtown " OT_TEST_VERSION, recent), std::string::npos);
        EXPECT_NE(report.find(std::string("crashing on purpose (--debug-crash ") + c.how + ")", recent),
                  std::string::npos);
        // The terminal gets one line saying where the report is.
        EXPECT_NE(r.err.find("oldtown: 游戏崩溃了"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(reports[0].string() + "\n"), std::string::npos) << r.err;
    }
}

TEST_F(RunDiagnosticsTest, a_crash_in_a_game_leaves_the_saved_record_as_it_was) {
    const std::string data = DataDir();
    // The prefs commands bypass Run, which puts --headless in front; CommandLineTest shows a prefs
    // command refusing that flag. Each is a process of its own, so the record is on disk before
    // the game starts.
    ASSERT_EQ(RunGameProcess("prefs set Init --int 1" + data, Env()).status, 0);
    ASSERT_EQ(
        RunGameProcess(
            "prefs set PlayerData --string '{\"UnlockProps\":null,\"BagProps\":{},\"BagCount\":5,\"Coin\":40}'" + data,
            Env())
            .status,
        0);
    const std::string before = RunGameProcess("prefs dump" + data, Env()).out;
    EXPECT_EQ(Run("--scene game --seed 1 --frames 30 --debug-crash abort").signal, SIGABRT);
    // The whole dump is compared, so a key added or lost by the crashed game fails the test just
    // as a changed value does.
    EXPECT_EQ(RunGameProcess("prefs dump" + data, Env()).out, before);
    ASSERT_EQ(CrashReports().size(), 1u);
    EXPECT_NE(ReadFile(CrashReports()[0]).find("scene: game\n"), std::string::npos);
}

}  // namespace
}  // namespace ot::test
