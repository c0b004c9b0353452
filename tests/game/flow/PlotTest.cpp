// Plots and subtitles: typing on unscaled time, the four taps of a two-line plot, unknown and
// empty plots, the plot trigger, and a scene left in the middle of a plot.
#include <gtest/gtest.h>

#include "game/ai/SubtitleManager.h"
#include "game/flow/LevelTest.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/serialize/SceneLoader.h"
#include "platform/ui/Text.h"

namespace ot::test {
namespace {

// Drives the subtitle display in two ways, directly through Show and through the level manager's
// EnterPlot, and reads the result from the text, the active flags and the global time scale. The
// scale is the main witness: 0 while a plot holds the game, 1 once the plot has ended or its scene
// is gone. Frames still run at scale 0, so RunFor moves the typing on while Time::time() stays
// put.
constexpr const char* kOneLevel = R"({"name": "Level-1", "components": [{"type": "LevelData",
  "spawnerRoot": "Game/LevelManager/Level-1"}]})";

// Counts code points, not bytes: a UTF-8 continuation byte has the form 10xxxxxx, so masking it
// with 0xC0 leaves 0x80 and it is skipped. "一" is E4 B8 80 and counts as 1; size() would give 60
// for a line of twenty such characters.
std::size_t Characters(const std::string& utf8) {
    std::size_t n = 0;
    for (unsigned char c : utf8) n += (c & 0xC0u) != 0x80u;
    return n;
}

class PlotTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        Levels(kOneLevel, 3);
    }
    std::string Shown() { return subtitles().contentTxt->text(); }
    bool DisplayShown() { return subtitles().gameObject().activeSelf(); }
    bool MaskShown() { return subtitles().subtitleMask->activeSelf(); }
};

TEST_F(PlotTest, twenty_characters_type_out_in_two_seconds_while_the_game_stands_still) {
    // Show is called directly here, without EnterPlot, so the test stops the clock itself. Typing
    // that ran on game time would never get past its start.
    Time::SetTimeScale(0.0f);
    const float gameTime = Time::time();
    PlotCfg plot;
    plot.ContentList = {"一二三四五六七八九十一二三四五六七八九十"};
    int completed = 0;
    subtitles().Show(plot, [&] { ++completed; });
    EXPECT_TRUE(DisplayShown() && MaskShown());
    RunFor(1.0f);
    EXPECT_EQ(Characters(Shown()), 10u);
    // At 0.1 s a character the line needs 2.0 s. The checks sit on both sides of that: 1.9 s is
    // too early, and 2.05 s is late enough whatever the frame rounding.
    RunFor(0.9f);
    EXPECT_FALSE(subtitles().bComplete);
    EXPECT_LT(Characters(Shown()), 20u);
    RunFor(0.15f);
    EXPECT_TRUE(subtitles().bComplete);
    EXPECT_EQ(Shown(), plot.ContentList[0]);
    EXPECT_EQ(Time::time(), gameTime);
    EXPECT_EQ(completed, 0) << "only a tap closes the last line";
}

TEST_F(PlotTest, four_taps_lead_through_a_two_line_plot_and_resume_the_game_once) {
    const PlotCfg& plot = *GlobalConfig::Instance().GetPlotCfg(1);
    // Two taps go to each line, one to complete it and one to leave it, so four taps fit only a
    // plot of two lines. The test also reads ContentList[1] below.
    ASSERT_EQ(plot.ContentList.size(), 2u);
    manager().EnterPlot(1);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    ASSERT_TRUE(DisplayShown() && MaskShown());
    const float gameTime = Time::time();
    RunFor(0.5f);
    ASSERT_FALSE(subtitles().bComplete);
    EXPECT_EQ(Characters(Shown()), 5u) << "0.1 s a character";

    Tap("Subtitle/TapArea");
    EXPECT_EQ(Shown(), plot.ContentList[0]) << "tap 1 shows line 1 whole";
    EXPECT_TRUE(subtitles().bComplete);
    Tap("Subtitle/TapArea");
    EXPECT_EQ(subtitles().curContentIndex, 1) << "tap 2 starts line 2";
    EXPECT_FALSE(subtitles().bComplete);
    EXPECT_LT(Characters(Shown()), Characters(plot.ContentList[1]));
    Tap("Subtitle/TapArea");
    EXPECT_EQ(Shown(), plot.ContentList[1]) << "tap 3 shows line 2 whole instead of skipping it";
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(Time::time(), gameTime);

    Tap("Subtitle/TapArea");
    EXPECT_FALSE(DisplayShown());
    EXPECT_FALSE(MaskShown());
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(Time::timeScale(), 1.0f);
    // Game time has to move before the last check can see that the clock really runs again.
    RunFor(0.5f);
    subtitles().OnClick();  // a stray tap after the end
    EXPECT_EQ(Log::CountContaining("Plot Exit"), 1u);
    EXPECT_GT(Time::time(), gameTime);
}

TEST_F(PlotTest, an_unknown_plot_changes_nothing_and_a_plot_without_lines_completes_at_once) {
    // No plot has this id. If the game were paused before the lookup failed, no subtitle would be
    // there to tap and the scale would stay 0.
    manager().EnterPlot(99);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(DisplayShown());
    EXPECT_FALSE(manager().InPlot());

    int completed = 0;
    subtitles().Show(PlotCfg{}, [&] { ++completed; });
    // The callback has run inside Show, before a single frame, so a caller that resumes the game
    // in it is not left waiting for a tap.
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(DisplayShown());
}

TEST_F(PlotTest, only_the_player_walking_in_switches_a_plot_trigger_off_and_starts_its_plot) {
    // The box reaches from -2 to 2 in x, 0 to 2 in y and 3 to 7 in z: position (0, 0, 5) plus
    // center (0, 1, 0), with half of each size to either side.
    GameObject* tpl = SceneLoader::LoadTemplateText(R"({"name": "PlotZone", "layer": "Trigger", "position": [0, 0, 5],
      "components": [{"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [4, 2, 4]},
                     {"type": "PlotTrigger", "plotId": 1}]})",
                                                    "plot zone", engine().templates());
    ASSERT_NE(tpl, nullptr);
    GameObject* zone = Instantiate(*tpl);
    Player& player = MakePlayer({0, 0, -10});
    // The enemy stands inside the zone while the player is still 13 units short of it, so a
    // reaction now could only come from the enemy.
    MakeRole(2, ECampType::Enemy, {0, 0, 5});
    RunFor(0.3f);
    EXPECT_TRUE(zone->activeSelf()) << "a zombie walking in changes nothing";
    EXPECT_EQ(Time::timeScale(), 1.0f);

    player.transform().SetPosition({0, 0, 4});
    RunFor(0.3f);
    EXPECT_FALSE(zone->activeSelf());
    EXPECT_FALSE(zone->isDestroying()) << "switched off, not destroyed";
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(DisplayShown());
    EXPECT_TRUE(manager().InPlot());
}

TEST_F(PlotTest, a_scene_left_in_the_middle_of_a_plot_leaves_the_clock_running) {
    manager().EnterPlot(1);
    ASSERT_EQ(Time::timeScale(), 0.0f);
    Destroy(game_);
    // The time scale is static and outlives the scene, so a scale left at 0 would freeze whatever
    // is loaded next.
    Step();
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace
}  // namespace ot::test
