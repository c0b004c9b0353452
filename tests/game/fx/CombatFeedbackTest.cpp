// The feedback of hits, kills, shots and explosions: flashes, blood marks, gold labels, tracers
// and the camera's shake, in the small game scene.
#include <gtest/gtest.h>

#include "game/fx/CombatFeedback.h"
#include "game/fx/HitFlash.h"
#include "game/fx/PickupGlow.h"
#include "game/roles/GameSceneTest.h"
#include "game/settings/GameSettings.h"
#include "platform/core/Random.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Camera.h"
#include "platform/render/DecalSet.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Text.h"

namespace ot::test {
namespace {

// Puts a CombatFeedback component into the small scene and checks what it shows for hits, kills,
// shots, explosions and strides. Some tests go through the game, with BeHit on a role or a key
// press; others call the component's own On... methods, which leaves out the rest of the game.
// Results are read from its counters, first right after the event and again once the clock has run
// past the effect's life. fx() needs a loaded scene, and the settings, the coins and the random
// source are shared beyond a single object, so tests compare with a value taken before or set the
// state themselves.
constexpr const char* kFeedback = R"({"name": "Feedback", "components": [{"type": "CombatFeedback"}]})";

class CombatFeedbackTest : public GameSceneTest {
protected:
    // Settings are global and one test switches the shake off; putting in-memory settings back
    // before the scene goes keeps that choice out of the next test.
    void TearDown() override {
        GameSettings::InstallInMemory();
        GameSceneTest::TearDown();
    }
    void Load(bool hud = false) { LoadScene({.player = true, .hud = hud, .extra = kFeedback}); }
    static CombatFeedback& fx() { return *CombatFeedback::Instance(); }
    // The type stays fixed because the tests vary just the damage: 1 and 5 for a hit that is felt,
    // 1000 for a certain kill.
    static PropCfg Weapon(std::int32_t damage) {
        PropCfg cfg;
        cfg.PropType = 4;
        cfg.Damage = damage;
        return cfg;
    }
    static int TintedParts(const Role& role) {
        std::vector<MeshRenderer*> parts;
        role.gameObject().GetComponentsInChildren(parts, true);
        int n = 0;
        // Counts the parts drawn in a colour other than their own, so 0 means that no flash is
        // showing. The comparison binds tighter than the ?:, so each part adds 1 or 0.
        for (const MeshRenderer* m : parts) n += m->DrawnColor() != m->color ? 1 : 0;
        return n;
    }
};

TEST_F(CombatFeedbackTest, a_hit_flashes_the_roles_parts_for_a_moment_and_leaves_blood_that_is_gone_after_its_time) {
    Load();
    Role& zombie = SpawnRole({0, 0, 4});
    Step();
    ASSERT_EQ(TintedParts(zombie), 0);
    zombie.BeHit(nullptr, Weapon(5));
    // No frame has run since BeHit, so the flash and the blood mark must be in place by the time
    // it returns.
    EXPECT_GT(TintedParts(zombie), 3) << "every part of the body flashes";
    EXPECT_GT(zombie.GetComponent<HitFlash>()->amount(), 0.0f);
    EXPECT_EQ(fx().decals()->aliveCount(), 1);
    RunFor(0.3f);
    EXPECT_EQ(TintedParts(zombie), 0) << "the flash is over within a fraction of a second";
    EXPECT_FALSE(zombie.GetComponent<HitFlash>()->enabled()) << "and sleeps until the next hit";
    // The blood is now 15.3 s old and must still lie there; the 6 s that follow bring it to 21.3
    // s, past its twenty.
    RunFor(15.0f);
    EXPECT_EQ(fx().decals()->aliveCount(), 1);
    RunFor(6.0f);
    EXPECT_EQ(fx().decals()->aliveCount(), 0) << "blood lasts twenty seconds";
}

TEST_F(CombatFeedbackTest, a_kill_that_pays_gold_shows_the_amount_over_the_body_and_then_goes) {
    Load();
    int paid = 0;
    // A kill may pay nothing, so up to eight zombies are killed, one after the other, until the
    // first that pays. Stopping there is also why exactly one label is expected afterwards.
    for (int i = 0; i < 8 && paid == 0; ++i) {
        Role& zombie = SpawnRole({static_cast<float>(i), 0, 6});
        Step();
        const std::int32_t before = GlobalConfig::Instance().PlayerData.Coin;
        zombie.BeHit(&player(), Weapon(1000));
        ASSERT_TRUE(zombie.IsDead());
        // The payment is taken from the change in the player's coins and not from the label, so
        // the label is checked against an independent number: 3 coins more must read "+3".
        paid = GlobalConfig::Instance().PlayerData.Coin - before;
        if (paid == 0) {
            EXPECT_EQ(fx().goldTextsShowing(), 0) << "a kill that pays nothing shows nothing";
        }
    }
    ASSERT_GT(paid, 0) << "eight kills paid no gold at all";
    ASSERT_EQ(fx().goldTextsShowing(), 1);
    std::string label = "+";
    label += std::to_string(paid);
    EXPECT_EQ(fx().goldText(0)->text(), label);
    EXPECT_TRUE(fx().goldText(0)->gameObject().activeInHierarchy());
    RunFor(1.5f);
    EXPECT_EQ(fx().goldTextsShowing(), 0);
}

TEST_F(CombatFeedbackTest, the_players_own_hits_and_near_explosions_shake_the_camera_unless_shaking_is_off) {
    Load();
    player().BeHit(nullptr, Weapon(1));
    EXPECT_GT(fx().trauma(), 0.0f);
    Step();
    EXPECT_GT(glm::length(fx().ShakeOffset()), 0.0f);
    RunFor(1.0f);
    // Compared with exactly zero: the trauma has to end, not just become small. The far explosion
    // below relies on this, as it must leave the value at 0.
    EXPECT_EQ(fx().trauma(), 0.0f) << "the shake dies down";

    GameObject& eye = Make("Eye");
    // The eye hangs 9.54 above and 3 behind the player, pitched 58 degrees down, so its line of
    // sight meets his ground level about 3 units in front of him.
    eye.transform().SetPosition(player().transform().position() + Vec3(0, 9.54f, -3));
    eye.transform().SetEulerAngles({58, 0, 0});
    eye.AddComponent<Camera>();
    fx().OnExplosion(player().transform().position() + Vec3(100, 0, 0));
    EXPECT_EQ(fx().trauma(), 0.0f) << "an explosion far away does not shake";
    fx().OnExplosion(player().transform().position());
    EXPECT_GT(fx().trauma(), 0.5f);
    // No frame runs between the near explosion and these checks, so the offset is zero because of
    // the setting and not because the shake had time to fade.
    ASSERT_TRUE(GameSettings::Change(Settings::kScreenShake, "false"));
    EXPECT_FALSE(fx().shakeEnabled());
    EXPECT_EQ(fx().ShakeOffset(), Vec3(0.0f)) << "the setting turns the shake off at once";
}

TEST_F(CombatFeedbackTest, feedback_draws_nothing_from_the_games_random_source_and_tracers_fade_in_a_few_frames) {
    Load();
    Random::InitState(99);
    // The first number after seeding with 99 is noted and the seed is set again. If one of the
    // four calls below drew even once, the next number would be the second of the sequence and
    // differ.
    const std::uint32_t expected = Random::NextU32();
    Random::InitState(99);
    fx().OnRoleHit({1, 0, 1}, true);
    fx().OnGoldPaid({1, 0, 1}, 3);
    fx().OnShot({0, 1, 0}, {0, 0, 1});
    fx().OnExplosion({0, 0, 0});
    EXPECT_EQ(Random::NextU32(), expected);
    EXPECT_EQ(fx().tracersShowing(), 1);
    Step(6);
    EXPECT_EQ(fx().tracersShowing(), 0);
}

TEST_F(CombatFeedbackTest, a_prop_on_the_street_has_a_ring_on_the_ground_that_hides_while_it_is_held) {
    Load();
    BaseProp& pistol = SpawnProp(4, {3, 0.6f, 3}, 10);
    // Half a second lets the prop leave its starting height, so points still at 0.05 show that the
    // ring does not follow the bob.
    Step(30);
    const PickupGlow* glow = pistol.GetComponent<PickupGlow>();
    ASSERT_NE(glow, nullptr);
    const LineRenderer* ring = pistol.GetComponentInChildren<LineRenderer>();
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->gameObject().activeInHierarchy());
    for (int i = 0; i < ring->positionCount(); ++i) {
        const Vec3 p = ring->GetPosition(i);
        EXPECT_NEAR(p.y, 0.05f, 1e-4f) << "on the ground, not bobbing with the prop";
        EXPECT_NEAR(glm::length(Vec3(p.x - 3, 0, p.z - 3)), 0.6f, 1e-3f);
    }
    // The ring is checked without a frame in between, so taking and dropping must switch it
    // themselves.
    pistol.BeInHand(&player(), &player().transform());
    EXPECT_FALSE(ring->gameObject().activeInHierarchy());
    pistol.FallInFloor();
    EXPECT_TRUE(ring->gameObject().activeInHierarchy()) << "dropped again, it shows again";
}

TEST_F(CombatFeedbackTest, the_old_man_is_heard_walking_and_near_zombies_shuffle_a_few_voices_at_a_time) {
    Load(true);  // W walks through the HUD's joystick
    Step(5);
    const int before = fx().stepsPlayed();
    ScriptedInput::PressKey(KeyCode::W, 60);
    Step(60);
    EXPECT_GE(fx().stepsPlayed() - before, 2) << "a second of walking is two or three strides";
    EXPECT_LE(fx().stepsPlayed() - before, 3);
    // The key was held for the 60 frames already run; this second lets the walk come to rest
    // before the count is noted.
    Step(60);
    const int stood = fx().stepsPlayed();
    Step(60);
    EXPECT_EQ(fx().stepsPlayed(), stood) << "standing still is silent";

    GameObject& eye = Make("Eye");
    eye.transform().SetPosition({0, 9.54f, -3});
    eye.transform().SetEulerAngles({58, 0, 0});
    eye.AddComponent<Camera>();
    // Twenty strides fall in one frame at x from 0 to 4, so all of them ask for a voice at the
    // same time.
    for (int i = 0; i < 20; ++i) fx().OnStride({static_cast<float>(i % 5), 0, 2}, false);
    EXPECT_EQ(fx().shufflesPlaying(), fx_tuning::kShuffleVoices) << "a crowd shuffles with a few voices";
    Step(60);
    EXPECT_EQ(fx().shufflesPlaying(), 0);
    // About 85 units away over the ground. The voices of the crowd have just ended, so a count of
    // zero comes from the distance and not from a lack of free voices.
    fx().OnStride({60, 0, 60}, false);
    EXPECT_EQ(fx().shufflesPlaying(), 0) << "a zombie far from the listener is not heard";
}

}  // namespace
}  // namespace ot::test
