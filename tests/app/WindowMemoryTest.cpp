// The window opens where and as large as it was left: a windowed run (on SDL's offscreen video
// driver) writes its size and place into the settings document, and flags given for one run stay
// out of it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/GameProcess.h"
#include "support/EngineTest.h"

namespace ot::test {
namespace {

class WindowMemoryTest : public ::testing::Test {
protected:
    std::string Env() const {
        return "SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null XDG_CONFIG_HOME='" + (dir_.path() / "config").string() +
               "' XDG_STATE_HOME='" + (dir_.path() / "state").string() + "'";
    }
    GameResult Settings(const std::string& args) const { return RunGameProcess("settings " + args, Env()); }
    GameResult Windowed(const std::string& args) const {
        return RunGameProcess("--seconds 0.3 --data-dir '" + (dir_.path() / "data").string() + "' " + args, Env());
    }
    std::string Value(const std::string& key) const {
        const std::string dump = Settings("dump").out;
        const std::size_t at = dump.find("\"" + key + "\": ");
        if (at == std::string::npos) return "";
        const std::size_t from = at + key.size() + 4;
        return dump.substr(from, dump.find_first_of(",\n}", from) - from);
    }
    TempDir dir_;
};

TEST_F(WindowMemoryTest, a_windowed_run_keeps_its_size_and_place_and_one_run_flags_are_not_kept) {
    ASSERT_EQ(Settings("set window_width 900").status, 0);
    ASSERT_EQ(Settings("set window_height 600").status, 0);
    ASSERT_EQ(Value("window_x"), "\"none\"");
    ASSERT_EQ(Windowed("").status, 0);
    // The desktop placed the window; where it put it is kept, with the size it opened at.
    EXPECT_NE(Value("window_x"), "\"none\"");
    EXPECT_NE(Value("window_y"), "\"none\"");
    EXPECT_EQ(Value("window_width"), "900");
    EXPECT_EQ(Value("window_height"), "600");

    ASSERT_EQ(Windowed("--width 700 --fullscreen").status, 0);
    EXPECT_EQ(Value("window_width"), "900") << "--width is for this run";
    EXPECT_EQ(Value("fullscreen"), "false") << "--fullscreen is for this run";
}

}  // namespace
}  // namespace ot::test
