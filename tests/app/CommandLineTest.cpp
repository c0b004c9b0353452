// Parsing the executable's options.
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace ot {
namespace {

// A fresh CommandLine parses the words, and the verdict is checked against expectOk, with the
// parser's error printed on a mismatch. A mismatch is recorded but does not end the test, since a
// fatal assertion needs a void function; the caller goes on with whatever fields the parse left.
CommandLine Parse(std::vector<std::string> args, bool expectOk = true) {
    CommandLine cl;
    std::string error;
    EXPECT_EQ(cl.Parse(args, error), expectOk) << error;
    return cl;
}

TEST(CommandLineTest, run_options_are_read) {
    const CommandLine cl =
        Parse({"--headless", "--scene", "game", "--seconds", "2.5", "--seed", "7", "--data-dir", "/tmp/d"});
    EXPECT_EQ(cl.command, CommandLine::Command::Run);
    EXPECT_TRUE(cl.headless);
    EXPECT_EQ(cl.scene, "game");
    EXPECT_DOUBLE_EQ(*cl.seconds, 2.5);
    EXPECT_EQ(*cl.seed, 7u);
    EXPECT_EQ(cl.dataDir, "/tmp/d");
    // The member access binds before the star, so this reads the value in frames; the temporary
    // CommandLine lives until the whole expression is done.
    EXPECT_EQ(*Parse({"--frames", "10"}).frames, 10);
}

TEST(CommandLineTest, prefs_commands_are_read) {
    // The word after --int is taken as its value even with a leading dash: -3 is a number here,
    // not an unknown option.
    const CommandLine set = Parse({"prefs", "set", "Coin", "--int", "-3", "--data-dir", "x"});
    EXPECT_EQ(set.command, CommandLine::Command::PrefsSet);
    EXPECT_EQ(set.prefsKey, "Coin");
    EXPECT_EQ(*set.prefsInt, -3);
    EXPECT_EQ(*Parse({"prefs", "set", "Name", "--string", "老人"}).prefsString, "老人");
    EXPECT_EQ(Parse({"prefs", "dump"}).command, CommandLine::Command::PrefsDump);
    EXPECT_TRUE(Parse({"prefs", "reset", "--yes"}).prefsYes);
}

TEST(CommandLineTest, settings_commands_and_the_window_flags_given_are_read) {
    const CommandLine set = Parse({"settings", "set", "frame_cap", "none"});
    EXPECT_EQ(set.command, CommandLine::Command::SettingsSet);
    EXPECT_EQ(set.settingsKey, "frame_cap");
    EXPECT_EQ(set.settingsValue, "none");
    EXPECT_EQ(Parse({"settings", "dump"}).command, CommandLine::Command::SettingsDump);
    EXPECT_EQ(Parse({"settings", "reset", "--yes"}).command, CommandLine::Command::SettingsReset);
    // Refused in turn: no subcommand, a reset without --yes, a set with a key but no value, and a
    // dump with a word too many.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"settings"}, {"settings", "reset"}, {"settings", "set", "music_volume"}, {"settings", "dump", "x"}}) {
        Parse(args, false);
    }
    // Only flags given on the command line win over the settings document.
    const CommandLine plain = Parse({});
    EXPECT_FALSE(plain.fullscreenGiven || plain.vsyncGiven || plain.maxFpsGiven);
    // The negative forms count as given too: --windowed sets fullscreenGiven while fullscreen
    // itself stays false. Value and given flag must be read together.
    const CommandLine given = Parse({"--windowed", "--no-vsync", "--max-fps", "45"});
    EXPECT_TRUE(given.fullscreenGiven && given.vsyncGiven && given.maxFpsGiven);
    EXPECT_FALSE(given.fullscreen);
    EXPECT_EQ(given.maxFps, 45);
}

TEST(CommandLineTest, report_options_and_its_mode_are_read) {
    const CommandLine story = Parse({"report", "--games", "3", "--seconds", "60", "--jobs", "2", "--out", "r"});
    EXPECT_EQ(story.command, CommandLine::Command::Report);
    EXPECT_EQ(story.reportGames, 3);
    EXPECT_DOUBLE_EQ(story.reportSeconds, 60.0);
    EXPECT_EQ(story.reportJobs, 2);
    EXPECT_EQ(story.reportOut, "r");
    EXPECT_FALSE(story.reportEndless) << "the story is the default";
    EXPECT_TRUE(Parse({"report", "--games", "1", "--seconds", "5", "--mode", "endless"}).reportEndless);
    EXPECT_FALSE(Parse({"report", "--games", "1", "--seconds", "5", "--mode", "story"}).reportEndless);
    // Refused in turn: an unknown mode, --mode with no word after it, and a report that names
    // neither --games nor --seconds.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"report", "--games", "1", "--seconds", "5", "--mode", "waves"},
             {"report", "--games", "1", "--seconds", "5", "--mode"},
             {"report", "--mode", "endless"},
         }) {
        Parse(args, false);
    }
}

TEST(CommandLineTest, the_language_is_read) {
    EXPECT_EQ(Parse({"--lang", "en", "--headless"}).language, "en");
    EXPECT_EQ(Parse({"--headless"}).language, "");
}

TEST(CommandLineTest, malformed_command_lines_are_refused) {
    // Some of these are well-formed numbers outside the accepted range. 1e40 fits a double, and
    // 99999999999 is above 2147483647, the largest 32-bit int, so checking the syntax alone would
    // let both through. A negative number is refused for --seconds and --seed though --int takes
    // one, and --int and --string exclude each other.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--bogus"},
             {"--seconds"},
             {"--seconds", "soon"},
             {"--seconds", "-1"},
             {"--seconds", "1e40"},
             {"--frames", "1.5"},
             {"--seed", "-1"},
             {"--log-level", "loud"},
             {"--log-level"},
             {"--debug-crash", "now"},
             {"prefs"},
             {"prefs", "drop"},
             {"prefs", "set", "K"},
             {"prefs", "set", "K", "--int", "1", "--string", "x"},
             {"prefs", "set", "K", "--int", "99999999999"},
             {"prefs", "reset"},
             {"prefs", "dump", "--headless"},
             {"prefs", "set", "", "--int", "1"},
             {"--scene", ""},
             {"--lang"},
             {"--lang", "../en"},
             {"--lang", ""},
         }) {
        Parse(args, false);
    }
}

}  // namespace
}  // namespace ot
