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

namespace ot::test {
namespace {

struct Result {
    int status = -1;
    std::string out;
};

// Runs the game with arguments (shell-quoted by the caller), capturing stdout.
Result RunGame(const std::string& args) {
    const GameResult g = RunGameProcess(args);
    return {g.status, g.out};
}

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
        const std::string cmd = "env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG " + env + " " +
                                std::string(OT_APP_BINARY) + " --headless --frames 2 --verbose " + DataDir() + " " +
                                args + " 2>&1";
        std::string out;
        FILE* p = ::popen(cmd.c_str(), "r");
        std::array<char, 4096> buf{};
        std::size_t n = 0;
        while (p != nullptr && (n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
        if (p != nullptr) ::pclose(p);
        return out.find("language: en") != std::string::npos;
    };
    EXPECT_TRUE(run("", "--lang en"));
    EXPECT_TRUE(run("LANG=en_US.UTF-8", ""));
    EXPECT_TRUE(run("LANGUAGE=fr:en LANG=zh_CN.UTF-8", ""));
    EXPECT_FALSE(run("LANG=en_US.UTF-8", "--lang zh"));
    EXPECT_FALSE(run("LANG=C.UTF-8", ""));
    EXPECT_FALSE(run("", ""));
}

TEST_F(AppTest, the_first_frames_create_the_first_save) {
    // Still on the splash: no game has started, so the record is the first-start document.
    EXPECT_EQ(RunGame("--headless --frames 10 " + DataDir()).status, 0);
    const Result dump = RunGame("prefs dump " + DataDir());
    EXPECT_EQ(dump.status, 0);
    EXPECT_EQ(dump.out,
              "{\"Init\":1,\"PlayerData\":\"{\\\"UnlockProps\\\":null,\\\"BagProps\\\":null,\\\"BagCount\\\":5,"
              "\\\"Coin\\\":5}\"}\n");
}

TEST_F(AppTest, a_game_left_alive_saves_its_bag_on_quit) {
    EXPECT_EQ(RunGame("prefs set Init --int 1 " + DataDir()).status, 0);
    EXPECT_EQ(
        RunGame("prefs set PlayerData --string '{\"BagProps\":{\"8\":{\"PropType\":8,\"Count\":3}},\"Coin\":40}' " +
                DataDir())
            .status,
        0);
    // The start-up scene now leads to the menu, so the game scene is opened directly; quitting
    // after 2 s leaves it with the player alive.
    EXPECT_EQ(RunGame("--headless --scene game --seconds 2 --seed 1 " + DataDir()).status, 0);
    EXPECT_EQ(RunGame("prefs dump " + DataDir()).out,
              "{\"Init\":1,\"PlayerData\":\"{\\\"UnlockProps\\\":null,\\\"BagProps\\\":{\\\"8\\\":{\\\"PropType\\\":8,"
              "\\\"Count\\\":3}},\\\"BagCount\\\":5,\\\"Coin\\\":40}\"}\n");
}

TEST_F(AppTest, prefs_set_and_reset_change_the_store) {
    EXPECT_EQ(RunGame("prefs set rewardTimes --int 2 " + DataDir()).status, 0);
    EXPECT_EQ(RunGame("prefs set lastTime --string 2026-12-23 " + DataDir()).status, 0);
    EXPECT_EQ(RunGame("prefs dump " + DataDir()).out, "{\"lastTime\":\"2026-12-23\",\"rewardTimes\":2}\n");
    EXPECT_EQ(RunGame("prefs reset " + DataDir()).status, 2) << "reset needs --yes";
    EXPECT_EQ(RunGame("prefs reset --yes " + DataDir()).status, 0);
    EXPECT_EQ(RunGame("prefs dump " + DataDir()).out, "{}\n");
}

TEST_F(AppTest, settings_set_dump_and_reset_change_the_document_and_refuse_bad_input) {
    const std::string config = (dir_.path() / "config").string();
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    EXPECT_EQ(RunGame("settings set music_volume 30").status, 0);
    EXPECT_EQ(RunGame("settings set frame_cap 120").status, 0);
    EXPECT_EQ(RunGame("settings set no_such_key 1").status, 2);
    EXPECT_EQ(RunGame("settings set music_volume 300").status, 2);
    EXPECT_EQ(RunGame("settings reset").status, 2) << "reset needs --yes";
    const Result dump = RunGame("settings dump");
    EXPECT_EQ(dump.status, 0);
    EXPECT_NE(dump.out.find("\"music_volume\": 30,"), std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find("\"frame_cap\": 120,"), std::string::npos) << dump.out;
    EXPECT_EQ(RunGame("settings reset --yes").status, 0);
    EXPECT_NE(RunGame("settings dump").out.find("\"music_volume\": 100,"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dir_.path() / "config" / "oldtown" / "settings.json"));
    ::unsetenv("XDG_CONFIG_HOME");
}

TEST_F(AppTest, a_window_run_without_a_display_says_so_in_one_line_and_exits_one) {
    // A runtime folder of its own, so the display libraries have nothing of their own to say.
    const std::string dir = dir_.path().string();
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
    ASSERT_TRUE(WIFEXITED(st));
    EXPECT_EQ(WEXITSTATUS(st), 1);
    EXPECT_NE(err.find("--headless"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

TEST_F(AppTest, sigterm_quits_cleanly) {
    const pid_t child = ::fork();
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
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace ot::test
