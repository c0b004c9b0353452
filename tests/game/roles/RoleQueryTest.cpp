// What a role answers about itself and others: the prop to attack with, roles in range, its id,
// its front point, its attack distance, and what Init and SetActive leave enabled.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "game/props/BasePropData.h"
#include "game/roles/AnimationState.h"
#include "game/roles/GameSceneTest.h"
#include "platform/anim/Animator.h"
#include "platform/bt/BehaviorTreeRunner.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/Time.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"

namespace ot::test {
namespace {

// Each test sets up roles and props at chosen distances and checks what a role reports or picks.
// Prop choices follow from damage, reach and cooldown in the shipped rows, so those numbers decide
// the expected answers. Other tests cover neighbours, ids, the front point, the shipped templates
// and which parts are switched on. Several depend on order: an id is set before Init, and a
// spawned role is destroyed before the next one is examined.
class RoleQueryTest : public GameSceneTest {
protected:
    static std::int32_t HandKind(const Role& r) {
        const BaseProp* hand = r.PropComp->CurHandProp();
        return hand != nullptr ? hand->Cfg->PropType : 0;
    }
};

// Shipped rows used here: pistol 4 (damage 20, reach 8), dart 10 (30, 6), shotgun 1 (55, 8),
// grenade 8 (150, 3), rocket 2 (250, 0).
TEST_F(RoleQueryTest, the_usable_prop_is_the_ready_hand_prop_else_the_weakest_other_ready_prop_in_range) {
    struct Case {
        const char* what;
        std::int32_t hand;                  // 0: nothing in hand
        std::vector<std::int32_t> others;   // more kinds held as records
        bool handCooling;                   // the hand prop was just used
        std::vector<std::int32_t> cooling;  // records still cooling down
        bool change;
        float distance;
        std::int32_t expected;  // 0: none
    };
    // At distance 5 the dart (30) and the shotgun (55) both reach, so the weaker dart is chosen.
    // At 7 the dart's reach of 6 is too short and the shotgun is left, and at 9 nothing reaches.
    // With one kind held, that prop comes back whatever its cooldown, its reach or the wish to
    // change. In the row with hand 1 at distance 9, the shotgun reaches 8, the grenade 3 and the
    // rocket 0, so there is no answer.
    const Case cases[] = {
        {"single kind, cooling and out of reach", 4, {}, true, {}, false, 20.0f, 4},
        {"single kind, even when asked to change", 4, {}, false, {}, true, 3.0f, 4},
        {"ready hand prop in reach", 4, {1, 10}, false, {}, false, 5.0f, 4},
        {"change: weakest other in reach", 4, {1, 10}, false, {}, true, 5.0f, 10},
        {"change: the weaker one is out of reach", 4, {1, 10}, false, {}, true, 7.0f, 1},
        {"change: nothing else in reach", 4, {1, 10}, false, {}, true, 9.0f, 0},
        {"hand cooling: weakest other ready in reach", 4, {8, 1}, true, {}, false, 2.0f, 1},
        {"hand out of reach: the grenade is too short", 1, {8, 2}, false, {}, false, 9.0f, 0},
        {"nothing in hand: weakest in reach", 0, {1, 4, 10}, false, {}, false, 5.0f, 4},
        {"records still cooling are skipped", 0, {1, 4, 10}, false, {4, 10}, false, 5.0f, 1},
    };
    LoadScene();
    PassCooldowns();
    Role& target = SpawnRole({0, 0, 0});
    float x = 0.0f;
    for (const Case& c : cases) {
        x += 40.0f;
        Role& role = SpawnRole({x, 0, 0});
        // The other kinds are given first and as records, so the hand stays empty until the hand
        // prop follows, or for good where the case has none.
        for (std::int32_t kind : c.others) Give(role, kind, 5, false);
        BaseProp* hand = c.hand != 0 ? Give(role, c.hand, 5) : nullptr;
        if (c.handCooling) {
            // Using the prop for real starts its cooldown, and the test stops here if that use was
            // refused.
            ASSERT_TRUE(hand->Use());
        }
        // Records are not in hand to be used, so their last use is set to the present moment
        // instead.
        for (std::int32_t kind : c.cooling) (*role.PropComp->AllProps().get(kind))->PreUseTime = Time::time();
        target.transform().SetPosition({x, 0, c.distance});

        BaseProp* got = role.GetUsableProp(target, c.change);
        EXPECT_EQ(got != nullptr ? got->Cfg->PropType : 0, c.expected) << c.what;
        if (got != nullptr) {
            EXPECT_EQ(got, role.PropComp->CurHandProp()) << c.what << ": the choice is in hand";
            // Both sides are true or both false: the same object must come back when the hand's
            // kind is expected, and another one otherwise.
            EXPECT_EQ(got == hand, c.expected == c.hand) << c.what << ": the hand changes only for another kind";
        } else {
            EXPECT_EQ(role.PropComp->CurHandProp(), hand) << c.what << ": no choice leaves the hand as it was";
        }
        // The row with a single kind is exempt, since there the hand prop is returned even when a
        // change is asked for.
        if (c.change && got != nullptr && !c.others.empty()) {
            EXPECT_NE(got->Cfg->PropType, c.hand) << c.what;
        }
    }
}

TEST_F(RoleQueryTest, the_nearest_role_is_the_closest_other_one_and_range_roles_include_the_caller) {
    LoadScene();
    Role& self = SpawnRole({0, 0, 0});
    EXPECT_EQ(self.GetNearestRole(10.0f), nullptr) << "alone: not itself";
    Role& far = SpawnRole({0, 0, 5});
    Role& near = SpawnRole({2, 0, 0});
    // It lies about 1.5 units from the asker, closer than the nearest role at 2, so it would win
    // if props were counted.
    SpawnProp(4, {1, 0.6f, 1}, 3);  // not a role
    Step();

    EXPECT_EQ(self.GetNearestRole(10.0f), &near);
    // Seen from the far role, the first one is 5 away and the near one about 5.4.
    EXPECT_EQ(far.GetNearestRole(10.0f), &self);
    EXPECT_EQ(self.GetNearestRole(1.0f), nullptr) << "nobody else within 1 unit";
    const std::vector<Role*> inRange = self.GetRangeRoles(10.0f);
    // Compared as a set because the order is not part of the promise. The size check after it
    // rules out a role listed twice.
    EXPECT_EQ(std::set<Role*>(inRange.begin(), inRange.end()), (std::set<Role*>{&self, &near, &far}));
    EXPECT_EQ(inRange.size(), 3u);
    EXPECT_EQ(self.GetRangeRoles(3.0f).size(), 2u);
}

TEST_F(RoleQueryTest, every_role_gets_an_id_of_its_own_and_a_placed_player_keeps_its_layout_id) {
    LoadScene({.player = true, .playerFields = R"("RoleID": 7)"});
    EXPECT_EQ(player().RoleID, 7);

    Role& first = SpawnRole({0, 0, 0});
    // Roles added to objects already placed in the level, with ids their layout gave them.
    auto placed = [&](std::int32_t layoutId) -> Role& {
        GameObject& go = *Instantiate(*Resources::Load("Prefabs/Role/zombie"));
        Role& role = go.AddComponent<Role>();
        role.RoleID = layoutId;
        role.Init(Row(2), false);
        return role;
    };
    // One above the newest id is what a simple counter would give out next, so the spawns further
    // down also test that an id taken by a layout is skipped.
    Role& unique = placed(first.RoleID + 1);
    EXPECT_EQ(unique.RoleID, first.RoleID + 1) << "a layout id nobody holds stays";
    Role& clash = placed(7);
    EXPECT_NE(clash.RoleID, 7) << "the player's id is taken";
    EXPECT_NE(clash.RoleID, 0);

    std::set<std::int32_t> ids{player().RoleID, first.RoleID, unique.RoleID, clash.RoleID};
    EXPECT_EQ(ids.size(), 4u);
    for (int i = 0; i < 5; ++i) {
        const std::int32_t id = SpawnRole({0, 0, 2.0f * i}).RoleID;
        EXPECT_NE(id, 0);
        // The insertion reports false when the id is already in the set, and a new id joins the
        // set for the rounds that follow.
        EXPECT_TRUE(ids.insert(id).second) << "id " << id << " given twice";
    }
}

TEST_F(RoleQueryTest, the_forward_middle_point_lies_one_unit_ahead_of_the_front_of_the_box) {
    LoadScene();
    // The shipped role box: centre (0, 0.875, 0), depth 0.6, so its front face is 0.3 ahead.
    struct Case {
        float yaw;
        Vec3 expected;
    };
    // The distance ahead is 0.3 + 1 = 1.3. A yaw of 90 degrees turns it from z to x and 180 makes
    // it negative, while the height stays at 0.875.
    const Case cases[] = {{0.0f, {0, 0.875f, 1.3f}}, {90.0f, {1.3f, 0.875f, 0}}, {180.0f, {0, 0.875f, -1.3f}}};
    for (const Case& c : cases) {
        Role& role = SpawnRole({0, 0, 0});
        role.transform().SetEulerAngles({0, c.yaw, 0});
        const Vec3 p = role.GetForwardMiddlePoint();
        EXPECT_NEAR(glm::distance(p, c.expected), 0.0f, 1e-4f) << "yaw " << c.yaw;
        EXPECT_EQ(role.forwardMiddlePoint->gameObject().name(), "ForwardMiddlePoint");
        EXPECT_EQ(role.backMiddlePoint->parent(), &role.transform());
    }
}

TEST_F(RoleQueryTest, every_shipped_role_template_carries_what_a_role_needs_and_its_default_prop) {
    LoadScene();
    const int roleLayer = LayerMask::NameToLayer("Role");
    for (const auto& [type, row] : GlobalConfig::Instance().RoleCfgDict) {
        // The last argument of 0 gives no starting prop, so the template is looked at by itself.
        // The armed role comes later.
        Role& role = SpawnRole({0, 0, 0}, ECampType::Enemy, type, 0);
        Step();
        const std::string what = row.Prefab;
        EXPECT_EQ(role.gameObject().layer(), roleLayer) << what;
        ASSERT_NE(role.roleCollider.get(), nullptr) << what;
        EXPECT_FALSE(role.roleCollider->isTrigger()) << what;
        EXPECT_NE(role.rigidBody.get(), nullptr) << what;
        ASSERT_NE(role.aniState.get(), nullptr) << what;
        Animator* animator = role.aniState->aniComp.get();
        ASSERT_NE(animator, nullptr) << what;
        EXPECT_TRUE(animator->isBound()) << what;
        EXPECT_EQ(animator->transform().parent(), &role.transform()) << what << ": the animator sits on a direct child";
        // These parameters are looked up by name, so each template's animator has to define them
        // with exactly this spelling.
        for (const char* param : {"IsMove", "BeHit", "Dead", "ActionDone"})
            EXPECT_TRUE(animator->HasParameter(param)) << what << " " << param;
        EXPECT_NE(role.PropComp->handPoint.get(), nullptr) << what;
        Destroy(&role.gameObject());

        // The default prop, where its row names a template (class-made rows come with their classes).
        if (row.DefalutProp <= 0 || PropRow(row.DefalutProp).Prefab.empty()) continue;
        Role& armed = SpawnRole({0, 0, 0}, ECampType::Enemy, type, row.DefalutProp);
        const BaseProp* hand = armed.PropComp->CurHandProp();
        ASSERT_NE(hand, nullptr) << what;
        EXPECT_EQ(hand->Cfg->PropType, row.DefalutProp) << what;
        // The starting count is not one fixed number, so the test accepts 10 to 19.
        EXPECT_GE(hand->Count, 10) << what;
        EXPECT_LE(hand->Count, 19) << what;
        EXPECT_EQ(armed.PropComp->PropCount(), 1) << what;
        Step();
        // One prop in the whole scene means that no spare copy is left beside the one held. It
        // also depends on the armed role of the round before being gone, hence the Destroy at the
        // end of each round.
        EXPECT_EQ(FindObjectsOfType<BaseProp>().size(), 1u) << what << ": the spawned object was merged away";
        Destroy(&armed.gameObject());
    }
}

TEST_F(RoleQueryTest, init_leaves_the_ai_parts_disabled_and_set_active_always_enables_the_animation_state) {
    LoadScene();
    Role& role = SpawnRole({0, 0, 0});
    ASSERT_NE(role.navMeshAgent.get(), nullptr);
    ASSERT_NE(role.behaviorTree.get(), nullptr);
    EXPECT_FALSE(role.navMeshAgent->enabled());
    EXPECT_FALSE(role.behaviorTree->enabled());
    EXPECT_FALSE(role.aniState->enabled());
    EXPECT_FLOAT_EQ(role.navMeshAgent->acceleration(), 20.0f);
    EXPECT_FALSE(role.behaviorTree->startWhenEnabled);
    EXPECT_TRUE(role.behaviorTree->restartWhenComplete);
    EXPECT_TRUE(role.behaviorTree->pauseWhenDisabled);
    EXPECT_EQ(role.roleCollider.get(), role.GetComponent<BoxCollider>());
    EXPECT_FLOAT_EQ(role.DynamicAlertRange, 6.0f);

    // Switching the role off still enables the animation state. Only the agent and the behaviour
    // tree follow the argument.
    role.SetActive(false);
    EXPECT_TRUE(role.aniState->enabled());
    EXPECT_FALSE(role.navMeshAgent->enabled());
    EXPECT_FALSE(role.behaviorTree->enabled());
    // Init left this false. The first SetActive turns it on, even when called with false.
    EXPECT_TRUE(role.behaviorTree->startWhenEnabled);
    role.SetActive(true);
    EXPECT_TRUE(role.aniState->enabled());
    EXPECT_TRUE(role.navMeshAgent->enabled());
    EXPECT_TRUE(role.behaviorTree->enabled());
}

TEST_F(RoleQueryTest, attack_distance_use_and_pick_up_without_a_prop_report_and_change_nothing) {
    LoadScene();
    Role& role = SpawnRole({0, 0, 0});
    EXPECT_FLOAT_EQ(role.GetAttackDistance(), 0.0f);
    EXPECT_TRUE(Log::Contains("attack distance is 0", LogLevel::Error));
    // With nothing in hand, use is refused with false, and the stop that follows has to cope with
    // there being nothing to stop.
    EXPECT_FALSE(role.UseProp());
    role.StopUseProp();
    role.PickProp(nullptr);
    EXPECT_TRUE(Log::Contains("prop is null", LogLevel::Error));
    role.PickProp();  // nothing in reach
    EXPECT_EQ(role.PropComp->PropCount(), 0);

    Give(role, 4, 5);
    EXPECT_FLOAT_EQ(role.GetAttackDistance(), 8.0f);
    BaseProp& lying = SpawnProp(1, {1, 0.6f, 0}, 7);
    // The prop in reach is set by hand, so picking up without an argument has a target. Picking it
    // up must also clear the reference, or the role would still point at a prop it has already
    // taken.
    role.inRangeProp = &lying;
    role.PickProp();
    EXPECT_EQ(role.inRangeProp.get(), nullptr);
    // The record takes over the count of 7 from the prop that was lying there.
    EXPECT_EQ((*role.PropComp->AllProps().get(1))->Count, 7);
    role.PickProp(&SpawnProp(8, {2, 0.6f, 0}, 2));
    // Three kinds are now held: 4 was given, 1 came from the prop in reach, and 8 was passed in
    // directly.
    EXPECT_EQ(role.PropComp->PropCount(), 3);
}

}  // namespace
}  // namespace ot::test
