// The pause panel in the shipped game scene, headless: Esc, P and a controller's Start stop game
// time and sounds, a plot's own freeze survives a resume, focus loss and a pulled controller pause,
// the game-over box is never covered, leaving asks first, and settings apply from the pause.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "game/ai/SubtitleManager.h"
#include "game/data/GlobalConfig.h"
#include "game/data/PlayerData.h"
#include "game/flow/GameLogic.h"
#include "game/flow/GamePause.h"
#include "game/flow/LevelManager.h"
#include "game/flow/TimeFreeze.h"
#include "game/props/BasePropData.h"
#include "game/props/RolePropComponent.h"
#include "game/roles/Player.h"
#include "game/settings/GameSettings.h"
#include "game/sound/SoundManager.h"
#include "game/support/GameTest.h"
#include "game/ui/UIRedText.h"
#include "game/ui/UISettings.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace ot::test {
namespace {

// Each test starts in a running game scene with fresh settings.
class PauseTest : public GameTest {
protected:
    // The settings are replaced before the scene loads, so the scene starts from the defaults and
    // not from what an earlier test changed. The step runs the start hooks.
    void SetUp() override {
        GameTest::SetUp();
        Input::Reset();
        GameSettings::InstallInMemory();
        ASSERT_TRUE(engine().LoadSceneNow("game"));
        Step();
    }
    // Input, the focus switch, settings and freezes are shared by the whole process and outlive
    // the scene. A freeze left held would stop game time in the next test.
    void TearDown() override {
        ScriptedInput::Clear();
        GamePause::SetPauseOnFocusLoss(false);
        GameSettings::InstallInMemory();
        TimeFreeze::ReleaseAll();
        GameTest::TearDown();
    }
    // Looked up anew on each call, because loading a scene replaces the object. It needs a scene
    // with a GamePause in it.
    static GamePause& Pause() { return *FindObjectOfType<GamePause>(); }
    static bool PanelShown() { return Pause().panel->activeSelf(); }
    // Queues the key as held for two frames; nothing happens until the test steps on.
    static void Tap(KeyCode key) { ScriptedInput::PressKey(key, 2); }
    // Looks for a part of the text in all red messages now in the scene, so several may be up at
    // once.
    static bool RedMessageShown(const std::string& fragment) {
        for (UIRedText* t : FindObjectsOfType<UIRedText>()) {
            if (t->contentTxt && t->contentTxt->text().find(fragment) != std::string::npos) return true;
        }
        return false;
    }
};

// Each case ends with the game running again, which the next one needs as its start.
TEST_F(PauseTest, esc_p_and_start_pause_game_time_and_the_same_key_resumes) {
    struct Case {
        const char* what;
        std::function<void()> press;
    };
    const Case cases[] = {
        {"Esc", [] { Tap(KeyCode::Escape); }},
        {"P", [] { Tap(KeyCode::P); }},
        {"Start", [] { ScriptedInput::PressGamepadButton(GamepadButton::Start, 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const float before = Time::time();
        c.press();
        // Two frames with the key down and one for its release.
        Step(3);
        ASSERT_TRUE(Pause().paused());
        EXPECT_TRUE(PanelShown());
        EXPECT_EQ(Time::timeScale(), 0.0f);
        EXPECT_TRUE(AudioSystem::Get().paused());
        const float stopped = Time::time();
        // The clock may run on for the few frames until the key is seen, but no longer.
        EXPECT_LT(stopped - before, 0.1f);
        // Thirty frames pass while the game clock must not move at all.
        Step(30);
        EXPECT_EQ(Time::time(), stopped) << "game time stands still";
        c.press();
        Step(3);
        EXPECT_FALSE(Pause().paused());
        EXPECT_FALSE(PanelShown());
        EXPECT_EQ(Time::timeScale(), 1.0f);
        EXPECT_FALSE(AudioSystem::Get().paused());
    }
}

// Plot and pause hold the game for separate reasons, and time runs again only when both have let
// go. The test releases them in both orders.
TEST_F(PauseTest, a_pause_during_a_plot_resumes_into_the_plots_freeze_and_a_plot_never_unpauses) {
    LevelManager& levels = *FindObjectOfType<LevelManager>();
    SubtitleManager& subtitles = *levels.subtitleMng;
    levels.EnterPlot(1);
    ASSERT_EQ(Time::timeScale(), 0.0f);
    Tap(KeyCode::P);
    Step(3);
    ASSERT_TRUE(Pause().paused());
    Pause().resumeBtn->Click();
    Step();
    EXPECT_FALSE(Pause().paused());
    EXPECT_EQ(Time::timeScale(), 0.0f) << "the plot still holds the game";

    // Paused again, the plot ends behind the panel: the game stays paused.
    Pause().Pause();
    // Typing waits during the pause, so each line needs two taps: the first completes line one,
    // the second moves to line two, the third completes it and the fourth ends the plot.
    for (int i = 0; i < 4; ++i) {
        RunFor(3.0f);
        subtitles.OnClick();
    }
    ASSERT_FALSE(TimeFreeze::Held(TimeFreeze::Reason::Plot)) << "four taps end the two-line plot";
    EXPECT_EQ(Time::timeScale(), 0.0f) << "the pause still holds the game";
    Tap(KeyCode::Escape);
    Step(3);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

// Typing goes on during a plot although game time stands still, so a time scale of 0 alone does
// not stop it; the pause has to.
TEST_F(PauseTest, a_plots_text_stops_typing_behind_the_pause_panel_and_types_on_after_it) {
    LevelManager& levels = *FindObjectOfType<LevelManager>();
    SubtitleManager& subtitles = *levels.subtitleMng;
    levels.EnterPlot(1);
    // Long enough for some of the first line and too short for all of it.
    RunFor(0.35f);
    const std::size_t typed = subtitles.contentTxt->text().size();
    ASSERT_GT(typed, 0u) << "the first line has begun";
    Tap(KeyCode::Escape);
    Step(3);
    ASSERT_TRUE(Pause().paused());
    // Taken once the pause holds, since a little more may have been typed in the frames before it.
    const std::string atPause = subtitles.contentTxt->text();
    RunFor(3.0f);
    EXPECT_EQ(subtitles.contentTxt->text(), atPause) << "nothing typed while paused";
    EXPECT_FALSE(subtitles.bComplete);

    Tap(KeyCode::Escape);
    Step(3);
    ASSERT_FALSE(Pause().paused());
    RunFor(0.5f);
    // Sizes are in bytes, and these characters take several each; for seeing growth that is
    // enough.
    EXPECT_GT(subtitles.contentTxt->text().size(), atPause.size()) << "typing goes on after the resume";
    EXPECT_TRUE(TimeFreeze::Held(TimeFreeze::Reason::Plot));

    // A line begun behind the panel waits for the resume as well.
    subtitles.OnClick();  // the first line at once
    Pause().Pause();
    Step();
    subtitles.OnClick();  // on to the second line, behind the panel
    RunFor(2.0f);
    EXPECT_EQ(subtitles.contentTxt->text(), "") << "the second line waits";
    Pause().Resume();
    RunFor(0.5f);
    EXPECT_FALSE(subtitles.contentTxt->text().empty());
}

// A plot is tapped when the key is let go, not when it goes down. A key that was already down as
// the plot began, or that closed the pause, must not count as a tap.
TEST_F(PauseTest, return_space_and_a_controller_tap_a_plot_on_release_and_the_closing_key_fires_nothing) {
    // A pistol in hand: a shot would show in its count. (Leaving a game saves its bag, so the
    // pistol goes into the saved bag between two other scenes.)
    ASSERT_TRUE(engine().LoadSceneNow("main"));
    // Twenty of prop 4 go into the saved bag while the menu scene is up, and the game scene loaded
    // next starts with them.
    ASSERT_TRUE(GlobalConfig::Instance().PlayerData.BuyProp(0, std::make_shared<PropItemData>(4, 20)));
    ASSERT_TRUE(engine().LoadSceneNow("game"));
    RunFor(2.0f);
    Player& player = *GameLogic::Instance()->GetPlayer();
    // Reads the count afresh each time; -1 means there is no such prop, which the check for more
    // than 0 further down would catch.
    auto pistols = [&] {
        auto* record = player.PropComp->AllProps().get(4);
        return record != nullptr ? (*record)->Count : -1;
    };
    LevelManager& levels = *FindObjectOfType<LevelManager>();
    SubtitleManager& subtitles = *levels.subtitleMng;

    // Held for two frames of normal play and let go only after the plot has begun.
    ScriptedInput::KeyDown(KeyCode::Space);
    Step(2);
    levels.EnterPlot(1);
    ScriptedInput::KeyUp(KeyCode::Space);
    Step(2);
    EXPECT_FALSE(subtitles.bComplete) << "a use held into the plot does not skip its typing";
    // Taken after the held Space, which may itself have fired, so later counts are compared with
    // what was left.
    const int shots = pistols();
    ASSERT_GT(shots, 0);

    // `line` and `complete` are the state expected after the release; the state before it is read
    // in the loop.
    struct Tapping {
        const char* what;
        std::function<void()> press;  // down for two frames
        int line;
        bool complete;
    };
    const Tapping taps[] = {
        {"Space finishes the first line", [] { ScriptedInput::PressKey(KeyCode::Space, 2); }, 0, true},
        {"Return shows the second", [] { ScriptedInput::PressKey(KeyCode::Return, 2); }, 1, false},
        {"A finishes it", [] { ScriptedInput::PressGamepadButton(GamepadButton::A, 2); }, 1, true},
    };
    for (const Tapping& t : taps) {
        SCOPED_TRACE(t.what);
        const int line = subtitles.curContentIndex;
        const bool complete = subtitles.bComplete;
        t.press();
        // These two frames are the ones with the key down, and the two further below bring its
        // release.
        Step(2);
        EXPECT_EQ(subtitles.curContentIndex, line) << "nothing while the key is down";
        EXPECT_EQ(subtitles.bComplete, complete);
        Step(2);
        EXPECT_EQ(subtitles.curContentIndex, t.line);
        EXPECT_EQ(subtitles.bComplete, t.complete);
    }

    // Return resumes from the pause ("继续游戏" has the focus) without tapping the plot behind it.
    Tap(KeyCode::P);
    Step(3);
    ASSERT_TRUE(Pause().paused());
    // The same Return that resumes is released with the plot in front again, the moment at which
    // it could be taken for a tap.
    Tap(KeyCode::Return);
    Step(4);
    ASSERT_FALSE(Pause().paused());
    EXPECT_EQ(subtitles.curContentIndex, 1);
    EXPECT_TRUE(TimeFreeze::Held(TimeFreeze::Reason::Plot));

    // The right trigger closes the plot; the game runs on and the pistol has not fired.
    ScriptedInput::GamepadAxisChange(GamepadAxis::RightTrigger, 1.0f);
    // Back to rest two frames later, which is the release that closes the plot.
    ScriptedInput::GamepadAxisChange(GamepadAxis::RightTrigger, 0.0f, 2);
    Step(4);
    EXPECT_FALSE(TimeFreeze::Held(TimeFreeze::Reason::Plot));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    // Twenty frames give a late shot time to show in the count.
    Step(20);
    EXPECT_EQ(pistols(), shots) << "the key that closed the plot did not also shoot";
}

// The switch for focus loss is off in a headless run, and the test turns it on to act as a window
// run; TearDown turns it off again.
TEST_F(PauseTest, losing_the_window_focus_pauses_a_window_run_and_never_a_headless_one) {
    ScriptedInput::Focus(false);
    // Focus comes back five frames later, and the eight steps take in both events.
    ScriptedInput::Focus(true, 5);
    Step(8);
    EXPECT_FALSE(Pause().paused()) << "headless";

    GamePause::SetPauseOnFocusLoss(true);
    ScriptedInput::Focus(false);
    Step(2);
    EXPECT_TRUE(Pause().paused());
    ScriptedInput::Focus(true);
    Step(2);
    EXPECT_TRUE(Pause().paused()) << "coming back leaves the panel up until the player resumes";
}

// Plugging in only shows its message, while pulling out also pauses, since the player has just
// lost the controls.
TEST_F(PauseTest, a_controller_pulled_out_pauses_the_game_and_both_events_show_a_red_message) {
    ScriptedInput::GamepadConnect(true);
    Step(2);
    EXPECT_TRUE(RedMessageShown("手柄已连接"));
    EXPECT_FALSE(Pause().paused());
    ScriptedInput::GamepadConnect(false);
    Step(2);
    EXPECT_TRUE(Pause().paused());
    EXPECT_TRUE(RedMessageShown("手柄已断开"));
}

TEST_F(PauseTest, the_pause_never_opens_over_the_game_over_box_and_return_answers_it) {
    Player& player = *GameLogic::Instance()->GetPlayer();
    PropCfg blow;
    blow.Damage = 100000;
    // A hit with no attacker and far more damage than the player can take.
    player.BeHit(nullptr, blow);
    // Gives the game-over box time to appear before the keys are tried.
    RunFor(6.0f);
    Tap(KeyCode::Escape);
    Step(3);
    EXPECT_FALSE(Pause().paused());
    EXPECT_FALSE(PanelShown());
    // The box itself answers Return (a controller's A) as its OK button.
    Tap(KeyCode::Return);
    Step(4);
    EXPECT_EQ(Scene::Current().name(), "main");
}

// "No" closes only the question. Both answers are tried in one pause, so the question must open a
// second time.
TEST_F(PauseTest, back_to_the_menu_asks_first_and_then_ends_the_game_as_the_exit_button) {
    Pause().Pause();
    Step();
    Pause().menuBtn->Click();
    Step();
    ASSERT_TRUE(Pause().confirm->activeSelf());
    Pause().confirmNoBtn->Click();
    Step();
    EXPECT_FALSE(Pause().confirm->activeSelf());
    EXPECT_TRUE(Pause().paused()) << "no: still paused";
    // Click acts at once, so the question is open for the next line without a frame between them.
    Pause().menuBtn->Click();
    Pause().confirmYesBtn->Click();
    Step(2);
    EXPECT_EQ(Scene::Current().name(), "main");
    // Time scale and sound pause belong to no scene, so they have to be released on the way out.
    EXPECT_EQ(Time::timeScale(), 1.0f) << "the menu is not left frozen";
    EXPECT_FALSE(AudioSystem::Get().paused());
}

TEST_F(PauseTest, settings_open_from_the_pause_apply_at_once_and_esc_closes_them_first) {
    Pause().Pause();
    Step();
    Pause().settingsBtn->Click();
    Step();
    UISettings& settings = *Pause().settings;
    ASSERT_TRUE(settings.isOpen());
    const auto& keys = settings.shownKeys();
    // The row is found by its key and not by a fixed number. If the key is not there, the result
    // equals keys.size() and the check below stops the test.
    const auto effects = static_cast<std::size_t>(std::find(keys.begin(), keys.end(), "effects_volume") - keys.begin());
    ASSERT_LT(effects, keys.size());
    // One step down is 10: the volume goes from 100 to 90, and the group plays at 90 / 100 = 0.9.
    settings.Change(effects, -1);
    EXPECT_EQ(GameSettings::Current().effectsVolume(), 90);
    EXPECT_FLOAT_EQ(AudioSystem::Get().groupVolume(AudioGroup::Effects), 0.9f) << "applied at once";
    EXPECT_EQ(settings.ValueText(effects), "90");
    // Keys drive the rows: Down to the next row (the effects), Left turns it down.
    ScriptedInput::PressKey(KeyCode::DownArrow, 1);
    // Two frames after Down, so the focus has moved before Left arrives and lowers 90 to 80.
    ScriptedInput::PressKey(KeyCode::LeftArrow, 1, 2);
    Step(4);
    EXPECT_EQ(GameSettings::Current().effectsVolume(), 80);
    // The settings lie above the pause panel, so one Esc must close just the upper of the two.
    Tap(KeyCode::Escape);
    Step(3);
    EXPECT_FALSE(settings.isOpen());
    EXPECT_TRUE(Pause().paused()) << "Esc closed the settings only";
}

}  // namespace
}  // namespace ot::test
