// The HUD: the gold counter's count-up, the clock, the hand prop's icon, the use button (clicks
// for props with a cooldown, press and release for continuous ones, the cooldown overlay), the
// drop button and the exit button.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/data/ExtentFunc.h"
#include "game/data/GlobalConfig.h"
#include "game/flow/GameLogic.h"
#include "game/props/BaseProp.h"
#include "game/props/PropManager.h"
#include "game/props/RolePropComponent.h"
#include "game/roles/AnimationState.h"
#include "game/roles/CDComponent.h"
#include "game/roles/Player.h"
#include "game/sound/SoundManager.h"
#include "game/ui/SmallGameTest.h"
#include "game/ui/UIBag.h"
#include "game/ui/UIBagItem.h"
#include "game/ui/UIMain.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace ot::test {
namespace {

// Drives the HUD of the loaded game scene through taps, presses and direct calls, then reads the
// outcome back from the widgets, the player's props and the UI sound source. The accessors look
// their object up anew on each call and dereference it, so a scene has to be loaded first and a
// returned reference should not be kept across a scene load. Bag contents are given before
// LoadGame, so the loaded player already carries them. The gold tests sample the counter frame by
// frame with RecordCountUp and pass the record to ExpectSteadyCount.
class UIMainTest : public SmallGameTest {
protected:
    Text& Coin() { return *hud().uiCoin.get(); }
    float CoinScale() { return Coin().transform().localScale().x; }
    AudioSource& UiSound() { return *SoundManager::Instance()->uiAs.get(); }
    // The source has no clip until something is assigned to it, so that case reads as an empty
    // name.
    std::string LastUiSound() { return UiSound().clip() ? UiSound().clip()->name() : ""; }
    Image& Icon() { return *hud().curPropIcon.get(); }
    Image& Overlay() { return *hud().CDComp->fillImage.get(); }
    Button& UseBtn() { return *hud().useBtn.get(); }
    BaseProp* Hand() { return player().PropComp->CurHandProp(); }
    // Goes through the ordinary hit path with no attacker and a damage meant to exceed the
    // player's health in one blow.
    void KillPlayer() {
        PropCfg blow;
        blow.Damage = 100000;
        player().BeHit(nullptr, blow);
    }

    /// Runs frames until the counter has stood still for `settle` seconds; returns each new number
    /// shown with the seconds since the call, and how often "get_gold" started meanwhile.
    struct CountUp {
        std::vector<std::pair<float, int>> steps;
        int goldSounds = 0;
        // Starts at the resting scale, so a counter that did not grow reports exactly 1.
        float largestScale = 1.0f;
    };
    // Runs frames for `seconds` of game time whatever the counter does, so the caller chooses a
    // window that ends before or after the shrink. The text and play count at the call are the
    // baseline: a sound that started earlier is not counted.
    CountUp RecordCountUp(float seconds) {
        CountUp rec;
        const float from = Time::time();
        int plays = UiSound().playCount();
        std::string shown = Coin().text();
        while (Time::time() - from < seconds) {
            Step();
            // Compares the play count rather than the clip, because the same clip starting twice
            // leaves the name unchanged.
            if (UiSound().playCount() != plays) {
                plays = UiSound().playCount();
                if (LastUiSound() == "get_gold") ++rec.goldSounds;
            }
            rec.largestScale = std::max(rec.largestScale, CoinScale());
            if (Coin().text() != shown) {
                shown = Coin().text();
                rec.steps.emplace_back(Time::time() - from, std::stoi(shown));
            }
        }
        return rec;
    }
    /// The shown numbers climb by `step` (the last step reaching `to`), one every 0.1 s from
    /// `firstAt` seconds on.
    static void ExpectSteadyCount(const CountUp& rec, int from, int to, float firstAt, int step = 1) {
        // Rounds the number of steps up, so a last, shorter step counts too: from 30 to 630 by 43
        // gives (600 + 42) / 43 = 14.
        ASSERT_EQ(rec.steps.size(), static_cast<std::size_t>((to - from + step - 1) / step));
        for (std::size_t i = 0; i < rec.steps.size(); ++i) {
            EXPECT_EQ(rec.steps[i].second, std::min(to, from + step * (1 + static_cast<int>(i))));
            // The tolerance is one and a half frames, 0.025 s, since a number can only appear on a
            // frame boundary.
            EXPECT_NEAR(rec.steps[i].first, firstAt + 0.1f * static_cast<float>(i), 1.5f / 60.0f) << "step " << i;
        }
    }
};

TEST_F(UIMainTest, the_gold_counter_climbs_from_the_number_on_screen_one_gold_a_tenth_with_one_sound) {
    // The layout's counter reads 0 and a first start saves 5 gold: the game starts with a count-up.
    ASSERT_TRUE(engine().LoadSceneNow("small_game"));
    // Read before the first frame, while the layout's own text is still there; the saved 5 has not
    // reached the counter yet.
    EXPECT_EQ(Coin().text(), "0");
    const CountUp start = RecordCountUp(1.0f);
    EXPECT_EQ(start.goldSounds, 1);
    EXPECT_FLOAT_EQ(start.largestScale, 1.5f);
    ExpectSteadyCount(start, 0, 5, 0.2f + 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(CoinScale(), 1.0f) << "the tick after the last step shrinks it back over 0.1 s";

    // Gaining 14 (as many as fit in 1.5 s): grows to 1.5 in 0.2 s, counts 14 steps of 0.1 s.
    player().AddCoin(14);
    // Stopping halfway through the 0.2 s growth catches the scale between its ends, which shows
    // that it grows over time instead of jumping.
    RunFor(0.1f);
    EXPECT_GT(CoinScale(), 1.1f);
    EXPECT_LT(CoinScale(), 1.5f);
    // Recording begins 0.1 s after the gain, so the first number is due 0.1 s in and the 14th at
    // 1.4 s. The sound still has to be counted here, so it must start after the baseline was
    // taken, not at the moment of the gain.
    const CountUp small = RecordCountUp(1.55f);
    EXPECT_EQ(small.goldSounds, 1);
    ExpectSteadyCount(small, 5, 19, 0.1f);
    RunFor(0.2f);
    EXPECT_FLOAT_EQ(CoinScale(), 1.0f);

    // Gaining 11 more to 30 (a gap of 11 from 19) and then a large sum: the steps grow with the
    // gap so the real number shows within 1.5 s, with the same single sound.
    player().AddCoin(11);
    RunFor(0.1f);
    // The 11th number is due at 0.1 + 10 * 0.1 = 1.1 s and the following tick at 1.2 s. A window
    // of 1.15 s ends between the two, with the scale still at its full 1.5.
    const CountUp gain = RecordCountUp(1.15f);
    EXPECT_EQ(gain.goldSounds, 1);
    ExpectSteadyCount(gain, 19, 30, 0.1f);
    EXPECT_FLOAT_EQ(CoinScale(), 1.5f) << "the step after the last one starts the shrink";
    RunFor(0.2f);
    EXPECT_FLOAT_EQ(CoinScale(), 1.0f);
    EXPECT_EQ(Coin().text(), "30");

    player().AddCoin(600);
    const CountUp big = RecordCountUp(2.0f);
    EXPECT_EQ(big.goldSounds, 1);
    // Recorded from the gain itself, so the first number comes after the whole 0.2 s growth.
    // Thirteen steps of 43 reach 589; a fourteenth would give 632 and is capped at 630, at 0.2 +
    // 13 * 0.1 = 1.5 s.
    ExpectSteadyCount(big, 30, 630, 0.2f, 43);
    // An ASSERT inside ExpectSteadyCount leaves only that helper, so the test still has to guard
    // back() against an empty record.
    ASSERT_FALSE(big.steps.empty());
    EXPECT_LE(big.steps.back().first, UIMain::kGoldMaxSeconds + 1.0f / 60.0f) << "the real number within 1.5 s";
    EXPECT_EQ(Log::Count(LogLevel::Error), 0u);
}

TEST_F(UIMainTest, a_new_gain_during_a_count_up_goes_on_from_the_number_on_screen) {
    LoadGame();
    RunFor(1.0f);
    player().AddCoin(12);
    RunFor(0.8f);
    // After 0.8 s the count from 5 to 17 is still under way. The bounds are strict because a
    // finished or unstarted count would not exercise the interruption.
    const int shown = std::stoi(Coin().text());
    EXPECT_GT(shown, 5);
    EXPECT_LT(shown, 17);
    player().AddCoin(5);
    const CountUp rec = RecordCountUp(3.5f);
    EXPECT_EQ(rec.goldSounds, 1);
    ASSERT_FALSE(rec.steps.empty());
    // The first new number must be the one right after what was shown, with no jump and no fall
    // back to 5. At most 14 gold remain to 22, so the step stays 1.
    for (std::size_t i = 0; i < rec.steps.size(); ++i) EXPECT_EQ(rec.steps[i].second, shown + 1 + static_cast<int>(i));
    EXPECT_EQ(Coin().text(), "22");
    EXPECT_FLOAT_EQ(CoinScale(), 1.0f);
}

TEST_F(UIMainTest, a_saved_gold_at_or_below_the_number_on_screen_is_shown_at_once) {
    LoadGame();
    RunFor(1.0f);
    // The text is overwritten while the saved gold stays 5, giving one case above the saved sum
    // and one equal to it.
    for (const char* shown : {"99", "5"}) {
        SCOPED_TRACE(shown);
        Coin().SetText(shown);
        const int plays = UiSound().playCount();
        hud().RefreshGold();
        EXPECT_EQ(Coin().text(), "5");
        Step();
        EXPECT_FLOAT_EQ(CoinScale(), 1.0f);
        EXPECT_EQ(UiSound().playCount(), plays);
    }
}

TEST_F(UIMainTest, the_clock_shows_minutes_and_seconds) {
    LoadGame();
    hud().SetLiveTime(75);
    EXPECT_EQ(hud().uiLiveTime->text(), "01:15");
    // 3725 s is 62 min 5 s; the minutes wrap at 60, so the hour is dropped and 02:05 remains.
    hud().SetLiveTime(3725);
    EXPECT_EQ(hud().uiLiveTime->text(), "02:05");
}

TEST_F(UIMainTest, the_hand_icon_shows_the_icon_of_a_known_kind_and_hides_otherwise) {
    LoadGame();
    EXPECT_FALSE(Icon().enabled()) << "an empty hand at the start";
    const GlobalConfig& tables = GlobalConfig::Instance();
    const struct {
        int type;
        bool shown;
    } cases[] = {{4, true}, {0, false}, {12, true}, {99, false}, {-1, false}, {3, true}};
    // Known and unknown kinds alternate, so the icon has to come back after being hidden as well
    // as disappear after being shown.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        hud().UpdateUseBtnIcon(c.type);
        EXPECT_EQ(Icon().enabled(), c.shown);
        // An unknown kind has no row to compare with, and the lookup below is dereferenced.
        if (!c.shown) continue;
        const PropCfg& row = *tables.GetPropCfg(c.type);
        EXPECT_EQ(Icon().overrideSprite(), ExtentFunc::GetSprite(row));
        // A known kind whose row names no icon still enables the image, but with no override
        // sprite.
        EXPECT_EQ(Icon().overrideSprite() != nullptr, !row.IconPath.empty());
    }
}

TEST_F(UIMainTest, a_click_uses_a_prop_with_a_cooldown_and_starts_the_overlay_from_the_fraction_after_the_use) {
    GiveBag({{4, 3}});  // the pistol: 1.5 s between shots
    LoadGame();
    // A new prop is ready once the clock has passed its cooldown, so this waits a little over the
    // pistol's 1.5 s.
    RunFor(1.6f);
    ASSERT_EQ(Hand()->GetCooldownPrecent(), BaseProp::CDCompleted);
    ASSERT_TRUE(UseBtn().interactable());
    Tap("UseBtn");
    EXPECT_EQ(Hand()->Count, 2);
    EXPECT_EQ(ShownSlots(), (std::vector<std::pair<int, std::string>>{{4, "2"}}));
    // Started from the fraction after the shot (0): a full ring, less the first step taken at once.
    EXPECT_TRUE(Overlay().enabled());
    // One 0.1 s tick of a 1.5 s cooldown takes about 0.07 off, leaving 0.93; the bound also allows
    // for a second tick, at 0.87.
    EXPECT_GT(Overlay().fillAmount(), 0.85f);
    EXPECT_FALSE(UseBtn().interactable());
    Tap("UseBtn");
    EXPECT_EQ(Hand()->Count, 2) << "the locked button takes no clicks";
    RunFor(1.2f);
    EXPECT_FALSE(UseBtn().interactable());
    EXPECT_GT(Overlay().fillAmount(), 0.0f);
    RunFor(0.3f);
    EXPECT_TRUE(UseBtn().interactable());
    EXPECT_FALSE(Overlay().enabled());
    Tap("UseBtn");
    EXPECT_EQ(Hand()->Count, 1);
}

TEST_F(UIMainTest, the_use_button_ignores_clicks_for_continuous_props_while_press_and_release_run_them) {
    GiveBag({{12, 20}});  // the gatling gun: used while the button is held
    LoadGame();
    // Raises the click alone, without the press that would start the gun as PressOn does below.
    UseBtn().Click();
    EXPECT_FALSE(Hand()->IsUsing());
    RunFor(1.5f);
    EXPECT_EQ(Hand()->Count, 20);

    PressOn("UseBtn");
    EXPECT_TRUE(Hand()->IsUsing());
    // Charges go at 0.1 s and 1.1 s, so 20 becomes 18; the next would be due at 2.1 s.
    RunFor(1.2f);  // a charge 0.1 s after the press, then one a second
    EXPECT_EQ(Hand()->Count, 18);
    EXPECT_EQ(ShownSlots(), (std::vector<std::pair<int, std::string>>{{12, "18"}}));
    ReleaseOn("UseBtn");
    EXPECT_FALSE(Hand()->IsUsing());
    // Longer than the one second between charges, so a gun that kept running after the release
    // would show a lower count.
    RunFor(1.5f);
    EXPECT_EQ(Hand()->Count, 18);
    EXPECT_FALSE(Overlay().enabled()) << "no cooldown overlay for continuous props";
    EXPECT_TRUE(UseBtn().interactable());
}

TEST_F(UIMainTest, a_click_does_nothing_while_the_player_reels_from_a_hit_or_is_dead) {
    for (const bool dead : {false, true}) {
        SCOPED_TRACE(dead ? "dead" : "in a hit reaction");
        FreshStart();
        GiveBag({{4, 3}});
        LoadGame();
        RunFor(1.6f);
        if (dead) {
            KillPlayer();
        } else {
            player().aniState->InBeHit = true;
        }
        // The button itself accepts the click and returns true; the refusal comes from behind it.
        // No frame runs between setting the state and clicking, so the click meets exactly that
        // state.
        EXPECT_TRUE(UseBtn().Click());
        EXPECT_EQ(Hand()->Count, 3);
        EXPECT_FALSE(Overlay().enabled());
        EXPECT_TRUE(UseBtn().interactable());
    }
}

TEST_F(UIMainTest, the_drop_button_plays_its_sound_and_with_an_empty_hand_changes_nothing) {
    LoadGame();
    const int plays = UiSound().playCount();
    Tap("DropBtn");
    EXPECT_EQ(UiSound().playCount(), plays + 1);
    EXPECT_EQ(LastUiSound(), "button");
    EXPECT_TRUE(ShownSlots().empty());
    EXPECT_EQ(SelectedSlot(), -1);
    EXPECT_EQ(logic().PropMng()->floorPropCount(), 0u);
    EXPECT_FALSE(Icon().enabled());
    EXPECT_EQ(Log::Count(LogLevel::Error), 0u);
}

TEST_F(UIMainTest, the_drop_button_puts_the_hand_prop_on_the_floor_and_hides_its_slot_and_icon) {
    GiveBag({{1, 5}, {4, 3}});
    LoadGame();
    ASSERT_EQ(HandType(), 1);
    // Taken before the drop, because Hand() no longer returns this prop afterwards. A Ref turns
    // false when its object is destroyed, so the later check shows that the prop was moved to the
    // floor and not deleted.
    Ref<BaseProp> shotgun(Hand());
    const int plays = UiSound().playCount();
    Tap("DropBtn");
    EXPECT_EQ(UiSound().playCount(), plays + 1);
    ASSERT_TRUE(shotgun);
    EXPECT_EQ(shotgun->Owner(), nullptr);
    EXPECT_TRUE(logic().PropMng()->HasProp(shotgun->Id)) << "it lies in the level";
    EXPECT_EQ(HandType(), 0);
    EXPECT_FALSE(player().PropComp->AllProps().contains(1));
    // The pistol keeps its slot but is not taken up by itself: the hand stays empty until a slot
    // is tapped.
    EXPECT_EQ(ShownSlots(), (std::vector<std::pair<int, std::string>>{{4, "3"}}));
    EXPECT_EQ(SelectedSlot(), -1);
    EXPECT_FALSE(bag().items[0]->selectedFrame->activeSelf());
    EXPECT_FALSE(Icon().enabled());

    // A dead player drops nothing.
    Tap("Bag/Slot1");
    ASSERT_EQ(HandType(), 4);
    KillPlayer();
    Tap("DropBtn");
    EXPECT_EQ(HandType(), 4);
    EXPECT_EQ(ShownSlots(), (std::vector<std::pair<int, std::string>>{{4, "3"}}));
}

TEST_F(UIMainTest, the_exit_button_leaves_for_the_menu_saving_the_props_or_quits_without_a_menu) {
    // FreshStart clears what the first pass left, including the quit request that the second pass
    // expects to appear anew.
    for (const bool withMenu : {true, false}) {
        SCOPED_TRACE(withMenu ? "with a menu scene" : "without a menu scene");
        FreshStart(withMenu);
        GiveBag({{8, 2}});
        LoadGame();
        Tap("ExitBtn");
        EXPECT_EQ(SceneManager::activeSceneName(), withMenu ? "main" : "small_game");
        EXPECT_EQ(Application::quitRequested(), !withMenu);
        if (withMenu) {
            PlayerData& saved = GlobalConfig::Instance().PlayerData;
            ASSERT_NE(saved.GetBagProp(8), nullptr) << "leaving alive keeps the props";
            EXPECT_EQ(saved.GetBagProp(8)->Count, 2);
        } else {
            EXPECT_EQ(LastUiSound(), "button");
        }
    }
}

}  // namespace
}  // namespace ot::test
