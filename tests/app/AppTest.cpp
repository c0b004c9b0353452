// The executable end to end: exit codes, the saved data it creates, the prefs commands, quitting.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/GameProcess.h"
#include "support/EngineTest.h"
#include "support/RawSqlite.h"

namespace ot::test {
namespace {

struct Result {
    // Stays -1 until a run fills it in, so a default Result does not look like a success.
    int status = -1;
    std::string out;
};

enum class Stderr { Dropped, Kept };

// Runs the game with arguments (shell-quoted by the caller), capturing stdout, and stderr after it
// when asked. `env` goes before the command ("NAME=value").
Result RunGame(const std::string& args, Stderr err = Stderr::Dropped, const std::string& env = "") {
    const GameResult g = RunGameProcess(args, env);
    return {g.status, err == Stderr::Kept ? g.out + g.err : g.out};
}

// Starts a headless game that runs until it is signalled; its process id.
pid_t StartGame(const std::filesystem::path& dataDir) {
    const pid_t child = ::fork();
    if (child == 0) {
        const std::string dir = dataDir.string();
        ::execl(OT_APP_BINARY, OT_APP_BINARY, "--headless", "--data-dir", dir.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return child;
}

// Waits until the process is gone, so whatever it held is released on return. Gives -1 when a
// signal ended it, which keeps a killed game apart from one that handled SIGTERM and exited by
// itself.
int StopGame(pid_t child) {
    ::kill(child, SIGTERM);
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Google Test builds a new fixture for each test, so tests do not share a data folder. DataDir
// quotes the path for the shell, since the argument strings are passed on as command text.
class AppTest : public ::testing::Test {
protected:
    std::string DataDir() const { return "--data-dir '" + dir_.path().string() + "'"; }
    TempDir dir_;
};

TEST_F(AppTest, help_and_version_print_to_stdout_and_exit_zero) {
    const Result help = RunGame("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("usage: oldtown"), std::string::npos);
    const Result version = RunGame("--version");
    EXPECT_EQ(version.status, 0);
    // rfind with position 0 can match only at the start, so this checks a prefix.
    EXPECT_EQ(version.out.rfind("oldtown ", 0), 0u);
}

TEST_F(AppTest, an_unknown_option_exits_two_with_nothing_on_stdout) {
    const Result r = RunGame("--no-such-option");
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.empty());
}

TEST_F(AppTest, the_language_comes_from_the_command_line_else_the_system_else_chinese) {
    // Runs with a screenshot-free headless start and reads the log line of the switch.
    const auto run = [&](const std::string& env, const std::string& args) {
        // The locale variables of the machine running the tests are removed first, so only those
        // named in env can decide the language. stderr is joined to the pipe so the log line is
        // found on either stream.
        const std::string cmd = "env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG " + env + " " +
                                std::string(OT_APP_BINARY) + " --headless --frames 2 --verbose " + DataDir() + " " +
                                args + " 2>&1";
        std::string out;
        FILE* p = ::popen(cmd.c_str(), "r");
        std::array<char, 4096> buf{};
        std::size_t n = 0;
        while (p != nullptr && (n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
        if (p != nullptr) ::pclose(p);
        // Also false when the command could not start or printed nothing, so the EXPECT_FALSE
        // cases show only that English was not chosen.
        return out.find("language: en") != std::string::npos;
    };
    EXPECT_TRUE(run("", "--lang en"));
    EXPECT_TRUE(run("LANG=en_US.UTF-8", ""));
    // LANGUAGE is a priority list and comes before LANG: French is passed over, and English wins
    // although LANG names Chinese.
    EXPECT_TRUE(run("LANGUAGE=fr:en LANG=zh_CN.UTF-8", ""));
    // The option outranks the environment, which would give English by itself.
    EXPECT_FALSE(run("LANG=en_US.UTF-8", "--lang zh"));
    EXPECT_FALSE(run("LANG=C.UTF-8", ""));
    EXPECT_FALSE(run("", ""));
}

TEST_F(AppTest, the_first_frames_create_the_first_save) {
    // Still on the splash: no game has started, so the record is the first-start document.
    EXPECT_EQ(RunGame("--headless --frames 10 " + DataDir()).status, 0);
    const Result dump = RunGame("prefs dump " + DataDir());
    EXPECT_EQ(dump.status, 0);
    // PlayerData is itself a JSON document stored as a string, hence the second level of escaping.
    // The comparison is exact, so a new field or another field order in the record fails here.
    EXPECT_EQ(dump.out,
              "{\"Init\":1,\"PlayerData\":\"{\\\"UnlockProps\\\":null,\\\"BagProps\\\":null,\\\"BagCount\\\":5,"
              "\\\"Coin\\\":5}\"}\n");
}

TEST_F(AppTest, a_game_left_alive_saves_its_bag_on_quit) {
    // The store is prepared through the prefs commands before any game has run on this folder.
    EXPECT_EQ(RunGame("prefs set Init --int 1 " + DataDir()).status, 0);
    EXPECT_EQ(
        RunGame("prefs set PlayerData --string '{\"BagProps\":{\"8\":{\"PropType\":8,\"Count\":3}},\"Coin\":40}' " +
                DataDir())
            .status,
        0);
    // The start-up scene now leads to the menu, so the game scene is opened directly; quitting
    // after 2 s leaves it with the player alive.
    EXPECT_EQ(RunGame("--headless --scene game --seconds 2 --seed 1 " + DataDir()).status, 0);
    // BagCount and UnlockProps were not in the record written above. Finding them here shows that
    // the game loaded the record and saved it again in full, with the three items and 40 coins
    // kept.
    EXPECT_EQ(RunGame("prefs dump " + DataDir()).out,
              "{\"Init\":1,\"PlayerData\":\"{\\\"UnlockProps\\\":null,\\\"BagProps\\\":{\\\"8\\\":{\\\"PropType\\\":8,"
              "\\\"Count\\\":3}},\\\"BagCount\\\":5,\\\"Coin\\\":40}\"}\n");
}

TEST_F(AppTest, prefs_set_and_reset_change_the_store) {
    EXPECT_EQ(RunGame("prefs set rewardTimes --int 2 " + DataDir()).status, 0);
    EXPECT_EQ(RunGame("prefs set lastTime --string 2026-12-23 " + DataDir()).status, 0);
    // The dump lists keys by name, not in the order they were set: rewardTimes was written first.
    EXPECT_EQ(RunGame("prefs dump " + DataDir()).out, "{\"lastTime\":\"2026-12-23\",\"rewardTimes\":2}\n");
    EXPECT_EQ(RunGame("prefs reset " + DataDir()).status, 2) << "reset needs --yes";
    // Exactly the refused command plus the confirmation, so the flag alone makes the difference.
    EXPECT_EQ(RunGame("prefs reset --yes " + DataDir()).status, 0);
    EXPECT_EQ(RunGame("prefs dump " + DataDir()).out, "{}\n");
}

TEST_F(AppTest, settings_set_dump_and_reset_change_the_document_and_refuse_bad_input) {
    // The settings commands take no data folder option, so the environment variable steers them
    // into the temporary folder. It is set in the test process itself, and so must be removed at
    // the end or later tests would inherit it.
    const std::string config = (dir_.path() / "config").string();
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    EXPECT_EQ(RunGame("settings set music_volume 30").status, 0);
    EXPECT_EQ(RunGame("settings set frame_cap 120").status, 0);
    EXPECT_EQ(RunGame("settings set no_such_key 1").status, 2);
    // A known key with a value out of range is refused like an unknown key. The dump below still
    // has to show 30, so the refused value was not stored.
    EXPECT_EQ(RunGame("settings set music_volume 300").status, 2);
    EXPECT_EQ(RunGame("settings reset").status, 2) << "reset needs --yes";
    const Result dump = RunGame("settings dump");
    EXPECT_EQ(dump.status, 0);
    EXPECT_NE(dump.out.find("\"music_volume\": 30,"), std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find("\"frame_cap\": 120,"), std::string::npos) << dump.out;
    EXPECT_EQ(RunGame("settings reset --yes").status, 0);
    // Only the reset can explain 100 here, as the dump before it showed 30.
    EXPECT_NE(RunGame("settings dump").out.find("\"music_volume\": 100,"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dir_.path() / "config" / "oldtown" / "settings.json"));
    ::unsetenv("XDG_CONFIG_HOME");
}

TEST_F(AppTest, a_window_run_without_a_display_says_so_in_one_line_and_exits_one) {
    // A runtime folder of its own, so the display libraries have nothing of their own to say.
    const std::string dir = dir_.path().string();
    // The order of the redirections matters: stderr goes to the pipe first, then stdout is
    // dropped, so err receives error text only.
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_CONFIG_HOME='" + dir +
                            "' XDG_RUNTIME_DIR='" + dir + "' " + OT_APP_BINARY + " --seconds 1 " + DataDir() +
                            " 2>&1 >/dev/null";
    std::string err;
    FILE* p = ::popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::array<char, 4096> buf{};
    std::size_t n = 0;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) err.append(buf.data(), n);
    const int st = ::pclose(p);
    // pclose returns a wait status, not an exit code, so it has to be unpacked before the
    // comparison.
    ASSERT_TRUE(WIFEXITED(st));
    EXPECT_EQ(WEXITSTATUS(st), 1);
    EXPECT_NE(err.find("--headless"), std::string::npos) << err;
    // Counting newlines proves the single line: a second message, even from a library, would raise
    // the count.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

TEST_F(AppTest, sigterm_quits_cleanly) {
    const pid_t child = ::fork();
    // Checked before the branch: a failed fork gives -1, and kill with -1 would signal every
    // process the user may signal.
    ASSERT_GE(child, 0);
    if (child == 0) {
        const std::string dir = dir_.path().string();
        ::execl(OT_APP_BINARY, OT_APP_BINARY, "--headless", "--data-dir", dir.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::usleep(500 * 1000);
    ::kill(child, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A process that dies of SIGTERM's default action has no exit code and stops the test here, so
    // the status 0 below means the game caught the signal and shut down by itself.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(AppTest, a_second_game_on_the_same_data_folder_is_refused_but_commands_run_beside_it) {
    const pid_t first = StartGame(dir_.path());
    // StopGame hands this id to kill, where -1 would reach far more than the game.
    ASSERT_GT(first, 0);
    // The first game has its lock once its store exists (the lock is taken before the store is opened).
    for (int i = 0; i < 200 && !std::filesystem::exists(dir_.path() / "prefs.sqlite3"); ++i) ::usleep(50 * 1000);
    // The wait above polls every 50 ms for at most 200 rounds, about 10 s, and goes on as soon as
    // the store file appears. stderr is kept because the refusal is looked for in the combined
    // text.
    const Result second = RunGame("--headless --frames 1 " + DataDir(), Stderr::Kept);
    EXPECT_EQ(second.status, 1);
    EXPECT_NE(second.out.find("already running with the data folder " + dir_.path().string()), std::string::npos)
        << second.out;
    // Writing as well as reading must work while the first game is still running.
    EXPECT_EQ(RunGame("prefs set rewardTimes --int 1 " + DataDir()).status, 0);
    EXPECT_EQ(RunGame("prefs dump " + DataDir()).status, 0);
    EXPECT_EQ(StopGame(first), 0);
    // StopGame has already reaped the first game, so this start does not race with its exit.
    EXPECT_EQ(RunGame("--headless --frames 1 " + DataDir()).status, 0) << "the lock goes with its game";
}

TEST_F(AppTest, a_store_another_program_holds_stops_the_game_and_commands_with_exit_one) {
    EXPECT_EQ(RunGame("prefs set Coin --int 7 " + DataDir()).status, 0);
    {
        // The lock lives as long as this block. It has to be gone before the last dump, which
        // opens the same store.
        RawSqliteLock other(dir_.path() / "prefs.sqlite3");
        // Without the lock the runs below would simply succeed, and their failures would point at
        // the wrong cause.
        ASSERT_TRUE(other.held());
        const Result game = RunGame("--headless --frames 1 " + DataDir(), Stderr::Kept);
        EXPECT_EQ(game.status, 1);
        EXPECT_NE(game.out.find("is in use by another program"), std::string::npos) << game.out;
        for (const char* command : {"prefs dump ", "scores "}) {
            const Result r = RunGame(command + DataDir(), Stderr::Kept);
            EXPECT_EQ(r.status, 1) << command;
            EXPECT_NE(r.out.find("is in use by another program"), std::string::npos) << r.out;
        }
    }
    // The value set before the lock is still the whole content, so the failed runs neither
    // replaced the store nor wrote to it.
    EXPECT_EQ(RunGame("prefs dump " + DataDir()).out, "{\"Coin\":7}\n") << "nothing was set aside or changed";
}

TEST_F(AppTest, our_own_folder_is_made_private_but_a_named_data_folder_is_left_as_it_is) {
    std::filesystem::create_directories(dir_.path() / "xdg" / "oldtown");
    std::filesystem::create_directories(dir_.path() / "named");
    // Both folders start at 0755, set explicitly so that the umask has no say. Only a change made
    // by the program can then tell them apart.
    std::filesystem::permissions(dir_.path() / "xdg" / "oldtown", std::filesystem::perms(0755));
    std::filesystem::permissions(dir_.path() / "named", std::filesystem::perms(0755));
    // Here the folder is derived from XDG_DATA_HOME by adding the program's own name, while the
    // next run names its folder directly.
    EXPECT_EQ(RunGame("prefs dump", Stderr::Dropped, "XDG_DATA_HOME='" + (dir_.path() / "xdg").string() + "'").status,
              0);
    EXPECT_EQ(RunGame("prefs dump --data-dir '" + (dir_.path() / "named").string() + "'").status, 0);
    auto mode = [](const std::filesystem::path& p) {
        // Masked to the owner, group and other bits, so special bits such as setgid do not disturb
        // the comparison.
        return static_cast<unsigned>(std::filesystem::status(p).permissions() & std::filesystem::perms::all);
    };
    EXPECT_EQ(mode(dir_.path() / "xdg" / "oldtown"), 0700u);
    EXPECT_EQ(mode(dir_.path() / "named"), 0755u);
}

TEST_F(AppTest, an_empty_key_or_scene_name_is_refused_with_exit_two) {
    // Status 2 is also what an unknown option gives, while a locked folder or store gives 1.
    EXPECT_EQ(RunGame("prefs set '' --int 1 " + DataDir()).status, 2);
    EXPECT_EQ(RunGame("--headless --frames 1 --scene '' " + DataDir()).status, 2);
}

}  // namespace
}  // namespace ot::test
