// The settings document: its load rules, its atomic private write and its checked values.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "game/settings/GameSettings.h"
#include "game/settings/Settings.h"
#include "platform/core/Log.h"
#include "platform/serialize/DataNode.h"
#include "support/EngineTest.h"

namespace ot::test {
namespace {

// Each test gets its own temporary folder. File() lies two levels inside it, in a folder that does
// not exist until Write, Save or the test itself makes it. SetUp clears the log so that a count of
// zero warnings speaks for this test alone.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { Log::Reset(); }
    std::filesystem::path File() const { return dir_.path() / "oldtown" / "settings.json"; }
    // The stream is a temporary, closed at the end of its statement, so a Load on the next line
    // sees the whole text. An earlier document is truncated.
    void Write(const std::string& text) {
        std::filesystem::create_directories(File().parent_path());
        std::ofstream(File()) << text;
    }
    std::string Read(const std::filesystem::path& p) const {
        std::ifstream in(p);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    TempDir dir_;
};

TEST_F(SettingsTest, a_missing_document_gives_every_default_without_a_warning) {
    const Settings s = Settings::Load(File());
    EXPECT_EQ(s.musicVolume(), 100);
    EXPECT_EQ(s.effectsVolume(), 100);
    EXPECT_FALSE(s.fullscreen());
    EXPECT_TRUE(s.vsync());
    EXPECT_EQ(s.frameCap(), 0);
    EXPECT_EQ(s.controlScheme(), ControlScheme::Classic);
    EXPECT_TRUE(s.screenShake());
    EXPECT_EQ(s.language(), "") << "no language chosen: the system's is used";
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0u);
    // Loading only reads: the defaults are not written out until something saves them.
    EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(SettingsTest, saved_values_read_back_and_the_file_is_private) {
    Settings s;
    // Set takes every value as text, whatever its kind: digits for a volume, a word for the
    // scheme, "off" for a switch. The typed getters return the parsed form.
    ASSERT_TRUE(s.Set("music_volume", "35"));
    ASSERT_TRUE(s.Set("frame_cap", "60"));
    ASSERT_TRUE(s.Set("control_scheme", "mouse_aim"));
    ASSERT_TRUE(s.Set("screen_shake", "off"));
    ASSERT_TRUE(s.Save(File()));
    struct stat st {};
    ASSERT_EQ(::stat(File().c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(File().parent_path()), {}), 1);

    const Settings back = Settings::Load(File());
    EXPECT_EQ(back.musicVolume(), 35);
    EXPECT_EQ(back.frameCap(), 60);
    EXPECT_EQ(back.controlScheme(), ControlScheme::MouseAim);
    EXPECT_FALSE(back.screenShake());
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0u);
}

TEST_F(SettingsTest, a_link_at_the_document_or_its_temporary_name_is_never_written_through) {
    std::filesystem::create_directories(File().parent_path());
    const auto target = dir_.path() / "elsewhere";
    std::ofstream(target) << "someone else's";
    std::filesystem::create_symlink(target, File());
    Settings s;
    ASSERT_TRUE(s.Set("music_volume", "35"));
    // A link at the document's own path makes Save fail. The link must survive and its target must
    // keep its text, so both are checked.
    EXPECT_FALSE(s.Save(File()));
    EXPECT_TRUE(Log::Contains(File().string() + " is a symbolic link", LogLevel::Error));
    EXPECT_TRUE(std::filesystem::is_symlink(File()));
    EXPECT_EQ(Read(target), "someone else's");

    std::filesystem::remove(File());
    std::filesystem::path temp = File();
    // This has to spell the temporary name exactly as Save does, or the planted link would lie
    // unused and the check would prove nothing. For process 4321 it is settings.json.tmp-4321.
    temp += ".tmp-" + std::to_string(::getpid());
    std::filesystem::create_symlink(target, temp);
    EXPECT_TRUE(s.Save(File()));
    EXPECT_EQ(Read(target), "someone else's") << "a planted temporary link is not followed";
    // Had the planted link been renamed into place, the document would now be a link itself.
    EXPECT_FALSE(std::filesystem::is_symlink(File()));
}

TEST_F(SettingsTest, an_unreadable_document_is_set_aside_with_a_warning_naming_it) {
    // Three ways to fail: an object cut short, valid JSON whose root is a list instead of an
    // object, and bytes that are not JSON at all.
    for (const char* text : {"{ \"music_volume\": 3", "[1, 2]", "\xff\xfe garbage"}) {
        SCOPED_TRACE(text);
        Log::Reset();
        Write(text);
        const Settings s = Settings::Load(File());
        EXPECT_EQ(s.musicVolume(), 100);
        EXPECT_FALSE(std::filesystem::exists(File()));
        // The text searched for is only the start of the name, so it also matches the numbered
        // names of the later rounds.
        EXPECT_TRUE(Log::Contains(File().string() + ".unreadable", LogLevel::Warning));
    }
    // Each broken document is kept under its own name: nothing the player wrote is overwritten.
    EXPECT_EQ(Read(File().string() + ".unreadable"), "{ \"music_volume\": 3");
    // The suffix counts up while earlier names are taken: the first document gets none, the third
    // gets -3.
    EXPECT_EQ(Read(File().string() + ".unreadable-3"), "\xff\xfe garbage");
}

TEST_F(SettingsTest, a_bad_value_falls_back_to_that_keys_default_and_names_the_key) {
    struct Case {
        const char* member;
        const char* key;
    };
    // Wrong type and wrong value are both covered. The number 1 is not accepted as a boolean for
    // vsync, and 1e12 does not fit a 32-bit integer, so it must be refused before any narrowing.
    const Case cases[] = {
        {"\"music_volume\": 101", "music_volume"},
        {"\"effects_volume\": -1", "effects_volume"},
        {"\"fullscreen\": \"yes\"", "fullscreen"},
        {"\"frame_cap\": 75", "frame_cap"},
        {"\"control_scheme\": \"x\"", "control_scheme"},
        {"\"language\": \"../../etc\"", "language"},
        {"\"vsync\": 1", "vsync"},
        {"\"music_volume\": 1e12", "music_volume"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        Log::Reset();
        // A valid effects_volume of 40 comes first in each document, to show that a bad neighbour
        // does not spoil it. In the effects_volume case the key therefore appears twice, 40 and
        // then -1, and the default is expected, not 40.
        Write(std::string("{\"effects_volume\": 40, ") + c.member + "}");
        const Settings s = Settings::Load(File());
        EXPECT_TRUE(Log::Contains(std::string("'") + c.key + "'", LogLevel::Warning));
        // The expected value comes from the key's own entry, so a changed default needs no edit
        // here.
        const SettingKey* key = Settings::FindKey(c.key);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(s.Get(c.key), key->defaultValue);
        if (std::string(c.key) != "effects_volume") {
            EXPECT_EQ(s.effectsVolume(), 40);
        }
        // One bad value does not make the document unreadable, so it stays in place.
        EXPECT_TRUE(std::filesystem::exists(File()));
    }
}

TEST_F(SettingsTest, unknown_keys_are_kept_when_the_document_is_written_again) {
    Write(R"({"music_volume": 20, "future_key": {"a": [1, 2, "x"]}, "other": null})");
    Settings s = Settings::Load(File());
    EXPECT_EQ(s.unknownKeys(), (std::vector<std::string>{"future_key", "other"}));
    ASSERT_TRUE(s.Set("effects_volume", "10"));
    ASSERT_TRUE(s.Save(File()));

    std::string error;
    // The saved file is parsed directly because the nested content of an unknown key has to be
    // compared, not just its name.
    const auto doc = DataDocument::ParseFile(File(), error);
    ASSERT_NE(doc, nullptr) << error;
    EXPECT_EQ(doc->root()["future_key"]["a"][2].AsString(), "x");
    EXPECT_TRUE(doc->root()["other"].isNull());
    EXPECT_EQ(doc->root()["music_volume"].AsInt64(), 20);
    EXPECT_EQ(doc->root()["effects_volume"].AsInt64(), 10);
    // Known keys are written even if they were neither loaded nor set. The default frame cap,
    // which the getter reports as 0, is stored as the word "none".
    EXPECT_EQ(doc->root()["frame_cap"].AsString(), "none");
}

TEST_F(SettingsTest, set_refuses_unknown_keys_and_bad_values_with_one_line) {
    Settings s;
    std::string error;
    EXPECT_FALSE(s.Set("no_such_key", "1", &error));
    EXPECT_EQ(error, "unknown setting 'no_such_key'");
    for (const auto& [key, value] : std::vector<std::pair<const char*, const char*>>{{"music_volume", "loud"},
                                                                                     {"music_volume", "100000000000"},
                                                                                     {"frame_cap", "45"},
                                                                                     {"frame_cap", ""},
                                                                                     {"fullscreen", "maybe"},
                                                                                     {"language", "zh_CN/../x"},
                                                                                     {"window_x", "none"}}) {
        SCOPED_TRACE(std::string(key) + "=" + value);
        error.clear();
        // Read before the attempt, since a refused Set must leave the old value untouched.
        const std::string before = s.Get(key);
        // The window_x row is the one valid pair in the table, so the expected result is true for
        // it and false for the others.
        EXPECT_EQ(s.Set(key, value, &error), std::string(key) == "window_x");
        EXPECT_EQ(error.find('\n'), std::string::npos);
        if (std::string(key) != "window_x") {
            EXPECT_NE(error.find(key), std::string::npos);
            EXPECT_EQ(s.Get(key), before);
        }
    }
}

TEST_F(SettingsTest, a_run_override_wins_for_the_run_and_is_never_saved) {
    Settings s;
    // Both overrides are the opposite of the defaults (fullscreen off, vsync on), so one that
    // leaked into the file would show after loading.
    ASSERT_TRUE(s.Override("fullscreen", "true"));
    ASSERT_TRUE(s.Override("vsync", "false"));
    EXPECT_TRUE(s.fullscreen());
    EXPECT_FALSE(s.vsync());
    ASSERT_TRUE(s.Save(File()));
    const Settings back = Settings::Load(File());
    EXPECT_FALSE(back.fullscreen());
    EXPECT_TRUE(back.vsync());
    // The player choosing in the panel replaces the flag's value, and that is saved.
    ASSERT_TRUE(s.Set("fullscreen", "false"));
    EXPECT_FALSE(s.fullscreen());
}

TEST_F(SettingsTest, a_change_of_the_running_game_is_saved_and_told_to_listeners) {
    GameSettings::Install(File());
    std::vector<std::string> told;
    // The key arrives as a view, so it is copied into a string that outlives the call.
    const auto id = GameSettings::AddListener([&](std::string_view key) { told.emplace_back(key); });
    EXPECT_TRUE(GameSettings::Change("effects_volume", "55"));
    // A refused change must not reach the listener, which is why the list below holds
    // effects_volume once.
    EXPECT_FALSE(GameSettings::Change("effects_volume", "555"));
    GameSettings::RemoveListener(id);
    EXPECT_TRUE(GameSettings::Change("music_volume", "5"));
    EXPECT_EQ(told, std::vector<std::string>{"effects_volume"});
    // No Save is called here: Change itself has written the file.
    EXPECT_EQ(Settings::Load(File()).effectsVolume(), 55);
    EXPECT_EQ(Settings::Load(File()).musicVolume(), 5);
    // The settings are shared by the whole process, so they are detached from this test's file
    // before it goes away.
    GameSettings::InstallInMemory();
}

}  // namespace
}  // namespace ot::test
