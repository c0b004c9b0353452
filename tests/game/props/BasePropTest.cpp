// The prop model: cooldown fraction and uses, continuous use and its count, the bob on the floor,
// the drop and its animation, and the records of a prop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/props/BasePropData.h"
#include "game/roles/GameSceneTest.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"

namespace ot::test {
namespace {

// Runs props in the hands of a zombie, in the player's and on the street, and checks how cooldown,
// count, height and collider change with the game clock. A prop exists twice, as an object in the
// scene and as a record in its owner's inventory, so many tests compare the two. RunUntil lands on
// an exact clock time, which the tests at the edge of a cooldown or a charge need. Where a use or
// a drop can destroy the object, a Ref is kept, because it reads as null afterwards and a plain
// pointer would dangle.
class BasePropTest : public GameSceneTest {
protected:
    /// Steps (at most a quarter second a frame) until the game clock reads exactly `t`.
    void RunUntil(double t) {
        while (Time::timeAsDouble() < t - 1e-9) Step(1, static_cast<float>(std::min(0.25, t - Time::timeAsDouble())));
    }
    // Reads the inventory's record and not the object; -1 means that the kind is not held at all.
    static std::int32_t Held(const Role& r, std::int32_t kind) {
        auto* record = r.PropComp->AllProps().get(kind);
        return record != nullptr ? (*record)->Count : -1;
    }
};

TEST_F(BasePropTest, a_prop_with_cooldown_is_ready_again_exactly_when_its_cooldown_has_passed) {
    LoadScene();
    Role& zombie = SpawnRole({0, 0, 0});
    BaseProp& pistol = *Give(zombie, 4, 6);  // cooldown 1.5 s
    RunUntil(10.0);
    EXPECT_EQ(pistol.GetCooldownPrecent(), BaseProp::CDCompleted);
    ASSERT_TRUE(pistol.Use());
    EXPECT_FLOAT_EQ(pistol.preUseTime, 10.0f);
    EXPECT_FLOAT_EQ(pistol.GetCooldownPrecent(), 0.0f);
    // 0.75 s of the 1.5 s have passed, which makes 0.5. At 11.49 it is 1.49 / 1.5, about 0.993,
    // and the use is still refused.
    RunUntil(10.75);
    EXPECT_FLOAT_EQ(pistol.GetCooldownPrecent(), 0.5f);
    EXPECT_FALSE(pistol.Use());
    RunUntil(11.49);
    EXPECT_LT(pistol.GetCooldownPrecent(), 1.0f);
    EXPECT_FALSE(pistol.Use());
    EXPECT_FLOAT_EQ(pistol.preUseTime, 10.0f) << "a refused use changes nothing";
    // 10, 1.5 and 11.5 have exact binary values, so the fraction can be compared with exactly 1
    // and the use must be granted at this very moment.
    RunUntil(11.5);
    EXPECT_EQ(pistol.GetCooldownPrecent(), 1.0f) << "exactly ready";
    EXPECT_TRUE(pistol.Use());
    EXPECT_EQ(pistol.Count, 6) << "a zombie's prop never loses count";
    EXPECT_EQ(Held(zombie, 4), 6);
    // The object was fired a moment ago, but the record still says ready: a use does not write its
    // time into the record.
    EXPECT_EQ((*zombie.PropComp->AllProps().get(4))->GetCooldownPrecent(), 1.0f) << "the record keeps its own time";
}

TEST_F(BasePropTest, a_prop_without_cooldown_is_always_ready_and_in_use_until_stopped) {
    LoadScene();
    Role& zombie = SpawnRole({0, 0, 0});
    BaseProp& gatling = *Give(zombie, 12, 4);
    EXPECT_TRUE(gatling.IsNoCDProp());
    EXPECT_EQ(gatling.GetCooldownPrecent(), 1.0f) << "at the very start of the clock too";
    ASSERT_TRUE(gatling.Use());
    EXPECT_TRUE(gatling.IsUsing());
    EXPECT_FALSE(gatling.Use()) << "already in use";
    EXPECT_EQ(gatling.GetCooldownPrecent(), 1.0f);
    RunFor(3.0f);
    EXPECT_EQ(gatling.Count, 4) << "a zombie's continuous use costs nothing";
    gatling.Stop();
    EXPECT_FALSE(gatling.IsUsing());
    // Stopping must also cancel the repeating call that counts the use, which is looked up by this
    // name.
    EXPECT_FALSE(gatling.IsInvoking("NoCDCounter"));
    EXPECT_TRUE(gatling.Use());
}

TEST_F(BasePropTest, the_players_continuous_use_costs_one_at_once_and_one_a_second_and_empties_the_hand) {
    LoadScene({.player = true, .hud = false});
    Role& p = player();
    BaseProp* gatling = Give(p, 12, 3);
    ASSERT_TRUE(p.UseProp());
    const double t0 = Time::timeAsDouble();
    struct Check {
        double at;
        std::int32_t count;
    };
    // The times lie just before and just after each charge: the first falls about 0.1 s after the
    // start and the others a second apart, so 3 becomes 2 at 0.1 and 1 at 1.1.
    const Check checks[] = {{0.09, 3}, {0.11, 2}, {1.09, 2}, {1.11, 1}, {2.09, 1}};
    for (const Check& c : checks) {
        RunUntil(t0 + c.at);
        EXPECT_EQ(gatling->Count, c.count) << "at " << c.at;
        EXPECT_EQ(Held(p, 12), c.count) << "the record follows, at " << c.at;
    }
    // The charge at 2.1 s takes the last use and destroys the object, so from here on it is
    // watched through a Ref and gatling is not touched again.
    Ref<BaseProp> spent = gatling;
    RunUntil(t0 + 2.11);
    EXPECT_EQ(p.PropComp->CurHandProp(), nullptr) << "the empty prop left the hand";
    EXPECT_EQ(Held(p, 12), -1) << "and the kind left the inventory";
    EXPECT_EQ(spent.get(), nullptr) << "the object is gone";

    // Held for 1.5 s: one use at once and one after a second.
    BaseProp* second = Give(p, 12, 5);
    ASSERT_TRUE(p.UseProp());
    // Covers the charges at 0.1 and 1.1 s, so 5 becomes 3. The two seconds after the stop would
    // show a counter that was still running.
    RunFor(1.5f);
    p.StopUseProp();
    EXPECT_FALSE(second->IsUsing());
    RunFor(2.0f);
    EXPECT_EQ(second->Count, 3);
    EXPECT_EQ(Held(p, 12), 3);
}

TEST_F(BasePropTest, each_player_use_of_a_prop_with_cooldown_costs_one_and_the_last_one_empties_the_hand) {
    LoadScene({.player = true, .hud = false});
    Role& p = player();
    PassCooldowns();
    Ref<BaseProp> pistol = Give(p, 4, 2);
    ASSERT_TRUE(p.UseProp());
    EXPECT_EQ(pistol->Count, 1);
    EXPECT_EQ(Held(p, 4), 1);
    EXPECT_FALSE(p.UseProp()) << "cooling down";
    // Longer than the cooldown of 1.5 s, so the second use is refused for want of time and this
    // one is not.
    RunFor(1.6f);
    ASSERT_TRUE(p.UseProp()) << "the last use is granted";
    EXPECT_EQ(p.PropComp->CurHandProp(), nullptr);
    EXPECT_EQ(Held(p, 4), -1);
    // The hand and the inventory are empty at once, but the object itself goes with the next
    // frame.
    Step();
    EXPECT_EQ(pistol.get(), nullptr);
    EXPECT_FALSE(p.UseProp()) << "nothing left in hand";
}

TEST_F(BasePropTest, a_floor_prop_bobs_half_a_unit_above_its_template_height_and_a_held_one_stays_in_the_hand) {
    LoadScene();
    BaseProp& lying = SpawnProp(4, {3, 0.6f, 3}, 5);
    Role& zombie = SpawnRole({0, 0, 0});
    BaseProp& held = *Give(zombie, 1, 5);
    EXPECT_FLOAT_EQ(lying.baseHeight, 0.6f);
    EXPECT_FLOAT_EQ(lying.maxHeight, 1.1f);
    // The two start on the wrong sides of the real range, so the first sample replaces both.
    float low = 10.0f;
    float high = -10.0f;
    // A second and a half is long enough for the bob to reach both its lowest and its highest
    // point.
    for (int i = 0; i < 90; ++i) {
        Step();
        low = std::min(low, lying.transform().position().y);
        high = std::max(high, lying.transform().position().y);
        EXPECT_EQ(held.transform().localPosition(), Vec3(0.0f));
    }
    EXPECT_NEAR(low, 0.6f, 0.01f);
    EXPECT_NEAR(high, 1.1f, 0.01f);
    EXPECT_EQ(held.transform().parent(), zombie.PropComp->handPoint.get());
    EXPECT_FALSE(held.propCollider->enabled()) << "a held prop cannot be picked up";
    EXPECT_TRUE(lying.propCollider->enabled());
}

TEST_F(BasePropTest, a_dropped_prop_rises_and_falls_and_can_be_taken_again_only_after_1_1_s) {
    LoadScene({.player = true, .hud = false});
    Role& p = player();
    struct Case {
        std::int32_t kind;
        bool walkAway;
        bool sameFrame;  // dropped in the frame it came into the hand, before its first frame
    };
    // Three drops: one where the player stays and takes the prop back, one where he walks away,
    // and one where he also drops it before its first frame, when it has not yet been updated in
    // the hand.
    for (const Case& c : {Case{4, false, false}, Case{1, true, false}, Case{8, true, true}}) {
        const std::int32_t kind = c.kind;
        const bool walkAway = c.walkAway;
        p.transform().SetPosition({walkAway ? 6.0f : 0.0f, 0, 0});
        Step();
        Give(p, kind, 7);
        if (!c.sameFrame) Step();
        // Taken before the drop, because the animation changes the scale. The world scale is used
        // since the prop also changes its parent.
        const float scale = p.PropComp->CurHandProp()->transform().lossyScale().x;
        BaseProp* dropped = p.PropComp->DropProp(true);
        ASSERT_NE(dropped, nullptr);
        EXPECT_EQ(dropped->Owner(), nullptr);
        EXPECT_EQ(p.PropComp->CurHandProp(), nullptr);
        EXPECT_EQ(Held(p, kind), -1) << "the kind left with the object";
        EXPECT_EQ(dropped->Count, 7);
        EXPECT_TRUE(props().HasProp(dropped->Id));
        EXPECT_EQ(dropped->transform().parent(), logic().PropMng()->PropRoot.get());
        // Six units away, so that he does not pick the prop up again when its collider comes back.
        if (walkAway) p.transform().SetPosition({12, 0, 0});

        RunFor(0.5f);
        EXPECT_NEAR(dropped->transform().position().y, 1.8f, 0.05f) << "up to three times its height, kind " << kind;
        EXPECT_NEAR(dropped->transform().lossyScale().x, 2 * scale, 0.05f);
        // 1.05 s after the drop, just short of the 1.1 s at which it can be taken.
        RunFor(0.55f);
        EXPECT_FALSE(dropped->propCollider->enabled()) << "not collectable while it falls";
        EXPECT_EQ(Held(p, kind), -1);
        Ref<BaseProp> ref = dropped;
        // 1.15 s now, past the limit. The Ref above is taken first, because the player standing
        // there takes the prop and its object is destroyed.
        RunFor(0.1f);
        if (!walkAway) {
            EXPECT_EQ(Held(p, kind), 7) << "taken back by the player standing on it, with its count";
            EXPECT_EQ(ref.get(), nullptr);
            continue;
        }
        EXPECT_NEAR(dropped->transform().position().y, 0.6f, 0.05f);
        EXPECT_NEAR(dropped->transform().lossyScale().x, scale, 0.01f);
        EXPECT_TRUE(dropped->propCollider->enabled());
        RunFor(0.5f);
        EXPECT_GT(dropped->transform().position().y, 0.8f) << "bobbing again";
    }
}

TEST_F(BasePropTest, a_prop_without_a_model_is_destroyed_when_dropped_and_keeps_its_collider_in_hand) {
    PropCfg row = PropRow(4);
    row.PropType = 20;
    row.IsNoMesh = true;
    row.Prefab = "Prefabs/Props/test_prop";
    // The new row must be in the table before Give asks for kind 20. It is a copy of the pistol's
    // row, so the kind, the missing model and the prefab are what sets it apart.
    GlobalConfig::Instance().PropCfgDict.set(20, row);
    LoadScene();
    Role& zombie = SpawnRole({0, 0, 0});
    Ref<BaseProp> bite = Give(zombie, 20, 3);
    EXPECT_TRUE(bite->propCollider->enabled()) << "left as it was";
    // The drop still returns the object, which lives until the next frame; it is already out of
    // the inventory.
    EXPECT_EQ(zombie.PropComp->DropProp(false), bite.get());
    EXPECT_EQ(zombie.PropComp->PropCount(), 0);
    Step();
    EXPECT_EQ(bite.get(), nullptr);
    EXPECT_EQ(props().floorPropCount(), 0u);
}

TEST_F(BasePropTest, the_effect_range_includes_its_end_and_the_flight) {
    struct Case {
        float effect;
        float fly;
        float distance;
        bool inRange;
    };
    const Case cases[] = {
        {8, 0, 8.0f, true}, {8, 0, 8.01f, false}, {3, 2, 5.0f, true}, {3, 2, 5.01f, false}, {0, 0, 0, true}};
    // The reach is the sum of both distances with its end included: 3 + 2 covers 5.0 but not 5.01,
    // and a reach of 0 still covers a distance of 0.
    for (const Case& c : cases) {
        PropCfg cfg;
        cfg.EffectDist = c.effect;
        cfg.FlyDist = c.fly;
        EXPECT_EQ(BaseProp::IsInEffectRange(cfg, c.distance), c.inRange)
            << c.effect << "+" << c.fly << " at " << c.distance;
    }
}

TEST_F(BasePropTest, records_carry_the_objects_id_count_row_and_last_use) {
    LoadScene();
    BaseProp& prop = SpawnProp(1, {0, 0.6f, 0}, 9);
    // Moves the clock off its start, so the time of use that the record carries is not simply
    // zero.
    RunFor(1.0f);
    ASSERT_TRUE(prop.Use());
    const std::shared_ptr<BasePropData> record = prop.GetData();
    EXPECT_EQ(record->Id, prop.Id);
    EXPECT_EQ(record->Count, 9) << "a prop nobody holds keeps its count";
    EXPECT_EQ(record->Cfg, prop.Cfg);
    EXPECT_FLOAT_EQ(record->PreUseTime, prop.preUseTime);
    EXPECT_FLOAT_EQ(record->GetCooldownPrecent(), prop.GetCooldownPrecent());

    const BasePropData unknown(99, 3);
    EXPECT_EQ(unknown.Cfg, nullptr);
    EXPECT_EQ(unknown.Count, 3);
    // Objects and records draw their ids from one counter. The next number here also shows that
    // GetData took over the prop's id and did not draw a new one.
    EXPECT_EQ(unknown.Id, prop.Id + 1);
}

}  // namespace
}  // namespace ot::test
