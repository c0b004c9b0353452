// Health on screen: the old man's bar and number after hits, its flash and the red edges, the bars
// over survivors fighting beside him, and the boss's bar while its fight is on.
#include <gtest/gtest.h>

#include "game/ai/Boss.h"
#include "game/ai/Member.h"
#include "game/roles/AnimationState.h"
#include "game/roles/GameSceneTest.h"
#include "game/ui/UIHealth.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace ot::test {
namespace {

// Places roles in a scene, hurts them through BeHit and reads the result from the widgets of the
// scene's UIHealth. Hit passes a PropCfg with only the damage filled in and no attacker, then
// clears the role's InBeHit flag where it has an animation state, so one hit does not linger into
// the next. The widgets are checked after at least one step, since they follow the roles frame by
// frame.
class UIHealthTest : public GameSceneTest {
protected:
    UIHealth& Health() const { return *FindObjectOfType<UIHealth>(); }
    void Hit(Role& role, std::int32_t damage) {
        PropCfg blow;
        blow.Damage = damage;
        role.BeHit(nullptr, blow);
        if (role.aniState) role.aniState->InBeHit = false;
    }
};

TEST_F(UIHealthTest, the_bar_and_number_follow_each_hit_and_flash_with_red_edges) {
    LoadScene({.player = true});
    // Cleared first so that the hits below really take health.
    player().IsInvincible = false;
    UIHealth& h = Health();
    EXPECT_FLOAT_EQ(h.hpFill->fillAmount(), 1.0f);
    EXPECT_EQ(h.hpText->text(), "70 / 70");
    EXPECT_FALSE(h.vignette->activeSelf()) << "no red edges at full health";

    Hit(player(), 14);
    Step();
    // 70 - 14 leaves 56, a fill of 0.8.
    EXPECT_NEAR(h.hpFill->fillAmount(), 56.0f / 70.0f, 1e-4f);
    EXPECT_EQ(h.hpText->text(), "56 / 70");
    EXPECT_TRUE(h.flashing());
    EXPECT_TRUE(h.vignette->activeSelf()) << "a hit reddens the edges";
    EXPECT_GT(h.vignetteAlpha(), 0.4f);
    RunFor(1.0f);
    EXPECT_FALSE(h.flashing());
    EXPECT_FALSE(h.vignette->activeSelf()) << "for a moment only";

    Hit(player(), 40);  // 16 left: below a quarter
    // Waiting out the flash of the hit proves that the red still showing comes from low health: 16
    // of 70 is about 0.23.
    RunFor(1.0f);
    EXPECT_EQ(h.hpText->text(), "16 / 70");
    EXPECT_TRUE(h.vignette->activeSelf()) << "steadily red below a quarter";
    EXPECT_FLOAT_EQ(h.vignetteAlpha(), UIHealth::kLowVignetteAlpha);
}

TEST_F(UIHealthTest, survivors_beside_him_get_bars_read_from_their_blood_over_their_row) {
    LoadScene({.player = true});
    Role& waiting = *Role::CreateRole<Member>(Row(3), false);
    // Both survivors come from the same row, so only their Camp can decide who gets a bar.
    Member& beside = *Role::CreateRole<Member>(Row(3), false);
    waiting.transform().SetPosition({3, 0, 3});
    beside.transform().SetPosition({-3, 0, 3});
    waiting.Camp = ECampType::Unset;  // still waiting to be rescued
    beside.Camp = ECampType::Member;
    Step(2);
    UIHealth& h = Health();
    ASSERT_EQ(h.shownMemberBars(), 1u) << "only the one fighting beside him";
    EXPECT_FLOAT_EQ(h.memberBarFill(0), 1.0f);
    Hit(beside, 20);  // row 3 has 50
    Step();
    EXPECT_NEAR(h.memberBarFill(0), 30.0f / 50.0f, 1e-4f);
    // Far more than the 30 left, so this also covers a hit that overshoots zero.
    Hit(beside, 1000);
    Step();
    EXPECT_EQ(h.shownMemberBars(), 0u) << "the dead lose their bar";
}

TEST_F(UIHealthTest, the_boss_bar_shows_while_he_is_near_his_area_or_once_hit) {
    LoadScene({.player = true});
    Boss& boss = *Role::CreateRole<Boss>(Row(7), false);
    boss.transform().SetPosition({0, 0, 60});
    boss.Camp = ECampType::Enemy;
    Step(2);
    UIHealth& h = Health();
    EXPECT_FALSE(h.bossBar->activeSelf()) << "far from the fight";
    // Puts him 10 units from the boss, who stands at z 60.
    player().transform().SetPosition({0, 0, 50});
    Step(2);
    EXPECT_TRUE(h.bossBar->activeSelf()) << "within his area";
    EXPECT_EQ(h.bossName->text(), "僵尸Boss");
    player().transform().SetPosition({0, 0, 0});
    Step(2);
    // Without a hit, the bar goes away again when he leaves.
    EXPECT_FALSE(h.bossBar->activeSelf());
    Hit(boss, 250);
    Step();
    EXPECT_TRUE(h.bossBar->activeSelf()) << "once hit, wherever the player is";
    // 1000 - 250 leaves 750, a fill of 0.75.
    EXPECT_NEAR(h.bossFill->fillAmount(), 750.0f / 1000.0f, 1e-4f);
}

}  // namespace
}  // namespace ot::test
