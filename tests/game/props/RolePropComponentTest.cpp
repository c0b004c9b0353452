// A role's inventory: capacity, merging, the hand prop, dropping and re-taking, usable records,
// the hand points, and the errors it reports.
#include <gtest/gtest.h>

#include <vector>

#include "game/props/BasePropData.h"
#include "game/roles/AnimationState.h"
#include "game/roles/GameSceneTest.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"

namespace ot::test {
namespace {

// Each test spawns its own role and fills its inventory through Give. The tests look at two things
// that must agree: the records, kept by kind in AllProps, and the single object in the hand, which
// is made from a record and can be replaced while the record stays.
class RolePropComponentTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        LoadScene();
    }
    // Returns -1 for a kind without a record, which keeps it apart from a record whose count has
    // fallen to 0.
    static std::int32_t Held(const Role& r, std::int32_t kind) {
        auto* record = r.PropComp->AllProps().get(kind);
        return record != nullptr ? (*record)->Count : -1;
    }
};

TEST_F(RolePropComponentTest, the_inventory_is_full_only_for_a_sixth_kind) {
    struct Case {
        std::vector<std::int32_t> held;
        std::int32_t offered;
        bool full;
    };
    // Five kinds fit. With 1, 2, 4, 5 and 7 held, kind 8 would be the sixth and is refused, while
    // kind 4 is still accepted because it merges into its record.
    const Case cases[] = {
        {{}, 4, false}, {{1, 2, 4, 5}, 8, false}, {{1, 2, 4, 5, 7}, 8, true}, {{1, 2, 4, 5, 7}, 4, false}};
    for (const Case& c : cases) {
        Role& role = SpawnRole({0, 0, 0});
        for (std::int32_t kind : c.held) Give(role, kind, 2, false);
        EXPECT_EQ(role.PropComp->IsFull(c.offered), c.full) << c.held.size() << " kinds, offered " << c.offered;
        EXPECT_EQ(role.PropComp->PropCount(), static_cast<std::int32_t>(c.held.size()));
    }
}

TEST_F(RolePropComponentTest, more_of_the_held_kind_is_merged_into_the_record_and_the_hand_prop) {
    Role& role = SpawnRole({0, 0, 0});
    BaseProp& hand = *Give(role, 4, 3);
    // A copy of the shared pointer, so the comparison further down can tell a record that grew
    // from one that was replaced.
    const std::shared_ptr<BasePropData> record = *role.PropComp->AllProps().get(4);
    Ref<BaseProp> taken = &SpawnProp(4, {1, 0.6f, 0}, 12);
    // The id is saved now because the object is gone by the time of the last checks, when the Ref
    // reads null.
    const std::int32_t takenId = taken->Id;
    role.PropComp->TakeProp(taken.get(), false);
    // The taken object still exists until the frame ends, so a second call can reach it. The count
    // must come to 3 + 12 = 15 and not 27.
    role.PropComp->TakeProp(taken.get(), false);  // twice in one frame: the second does nothing
    EXPECT_EQ(record->Count, 15);
    EXPECT_EQ(*role.PropComp->AllProps().get(4), record) << "the same record grew";
    EXPECT_EQ(hand.Count, 15);
    EXPECT_FALSE(props().HasProp(takenId));
    Step();
    EXPECT_EQ(taken.get(), nullptr) << "the taken object is gone";
    EXPECT_EQ(role.PropComp->CurHandProp(), &hand);
}

TEST_F(RolePropComponentTest, changing_the_hand_prop_makes_a_fresh_object_that_keeps_the_count_but_not_the_cooldown) {
    Role& role = SpawnRole({0, 0, 0});
    PassCooldowns();
    Give(role, 1, 4, false);
    Ref<BaseProp> first = Give(role, 4, 9);
    // Starts the cooldown of the first object, so the full readiness expected of its successor
    // shows that the cooldown was not carried over. Use by itself takes nothing off the record,
    // whose count is still 9 afterwards.
    ASSERT_TRUE(first->Use());
    BaseProp* again = role.PropComp->ChangeProp(4);
    ASSERT_NE(again, nullptr);
    // The first object is still alive here, as it goes only with the next Step, so the two
    // addresses can be compared.
    EXPECT_NE(again, first.get());
    EXPECT_NE(again->Id, first->Id);
    EXPECT_EQ(again->Count, 9);
    EXPECT_EQ(again->GetCooldownPrecent(), 1.0f) << "a fresh object is ready";
    EXPECT_EQ(again->Owner(), &role);
    Step();
    EXPECT_EQ(first.get(), nullptr) << "the old hand prop is destroyed";

    BaseProp* shotgun = role.PropComp->ChangeProp(1);
    ASSERT_NE(shotgun, nullptr);
    EXPECT_EQ(shotgun->Count, 4);
    EXPECT_EQ(Held(role, 4), 9) << "the kind put away stays as a record";
    role.PropComp->ClearHandProp();
    EXPECT_EQ(role.PropComp->CurHandProp(), nullptr);
    EXPECT_EQ(Held(role, 1), 4) << "clearing the hand keeps the record";
}

TEST_F(RolePropComponentTest, a_dropped_kind_leaves_the_inventory_and_comes_back_whole_when_taken_again) {
    Role& role = SpawnRole({0, 0, 0});
    Give(role, 4, 2, false);
    BaseProp* hand = Give(role, 1, 6);
    // DropProp hands back the very object that was in the hand and removes its record, while the
    // other kind stays in the inventory without moving into the hand.
    BaseProp* dropped = role.PropComp->DropProp(false);
    EXPECT_EQ(dropped, hand);
    EXPECT_EQ(Held(role, 1), -1);
    EXPECT_EQ(Held(role, 4), 2);
    EXPECT_EQ(role.PropComp->CurHandProp(), nullptr);
    EXPECT_EQ(role.PropComp->DropProp(false), nullptr) << "nothing left to drop";
    role.PropComp->TakeProp(dropped, false);
    EXPECT_EQ(Held(role, 1), 6);
    EXPECT_EQ((*role.PropComp->AllProps().get(1))->Id, dropped->Id) << "the record is made from the object";
}

TEST_F(RolePropComponentTest, usable_records_are_the_ready_ones_weakest_first) {
    Role& role = SpawnRole({0, 0, 0});
    for (std::int32_t kind : {1, 4, 8, 10}) Give(role, kind, 3, false);  // damage 55, 20, 150, 30
    // Must come before kind 10 is stamped with the current time: the other three records are then
    // ready and that one alone is cooling down.
    PassCooldowns();
    (*role.PropComp->AllProps().get(10))->PreUseTime = Time::time();
    std::vector<std::int32_t> damages;
    for (const auto& record : role.PropComp->GetCanUseProps()) damages.push_back(record->Cfg->Damage);
    // Kind 10, with damage 30, is left out, and the rest are sorted by damage although they were
    // given in the order 55, 20, 150.
    EXPECT_EQ(damages, (std::vector<std::int32_t>{20, 55, 150}));
}

TEST_F(RolePropComponentTest, spent_records_are_cleared_and_unknown_kinds_are_reported) {
    Role& role = SpawnRole({0, 0, 0});
    for (std::int32_t kind : {1, 4, 8}) Give(role, kind, 3, false);
    (*role.PropComp->AllProps().get(1))->Count = 0;
    (*role.PropComp->AllProps().get(8))->Count = -1;
    // Counts of 0 and of -1 both mean spent, so of the three kinds just kind 4 remains.
    role.PropComp->ClearEmptyProp();
    EXPECT_EQ(role.PropComp->PropCount(), 1);
    EXPECT_EQ(Held(role, 4), 3);

    BaseProp* hand = Give(role, 4, 2, true);
    ASSERT_NE(hand, nullptr);
    // The kind has to be looked up before the old hand prop is let go, or a failed change would
    // leave the hand empty.
    EXPECT_EQ(role.PropComp->ChangeProp(9), nullptr);
    EXPECT_TRUE(Log::Contains("dont exist prop 9", LogLevel::Error));
    EXPECT_EQ(role.PropComp->CurHandProp(), hand) << "the hand is unchanged";
    // Kind 8 was cleared above, so this prop has no record. UpdatePropCount must report that and
    // not add one, which the unchanged count of kinds confirms.
    BaseProp& stranger = SpawnProp(8, {2, 0.6f, 0}, 5);
    role.PropComp->UpdatePropCount(stranger);
    EXPECT_TRUE(Log::Contains("dont exist prop type in propDataDict 8", LogLevel::Error));
    EXPECT_EQ(role.PropComp->PropCount(), 1);
    role.PropComp->ClearHandProp();
    // A ready prop reads 1, so the 0 returned for an empty hand looks like a prop that has just
    // been used.
    EXPECT_FLOAT_EQ(role.PropComp->GetCooldownPrecent(), 0.0f);
    EXPECT_TRUE(Log::Contains("cur hand prop is nil ", LogLevel::Error));
}

TEST_F(RolePropComponentTest, the_hand_forward_point_is_one_unit_ahead_of_the_hand_along_the_model) {
    Role& role = SpawnRole({2, 0, 1});
    Transform* hand = role.PropComp->handPoint.get();
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand, role.transform().Find("black_man/handPoint"));
    Transform* ahead = role.PropComp->handPointForward.get();
    ASSERT_NE(ahead, nullptr);
    EXPECT_EQ(ahead->gameObject().name(), "handPointForward");
    EXPECT_EQ(ahead->parent(), hand->parent());
    // The role stands at (2, 0, 1), yet the result is (0, 0, 1): it is a direction, the difference
    // of the two points, and not a position.
    EXPECT_LT(glm::distance(role.PropComp->GetHandForward(), Vec3(0, 0, 1)), 1e-5f);
    role.transform().SetEulerAngles({0, 90, 0});
    EXPECT_LT(glm::distance(role.PropComp->GetHandForward(), Vec3(1, 0, 0)), 1e-5f);
    EXPECT_LT(glm::distance(role.PropComp->GetHandPoint(), hand->position()), 1e-6f);
    BaseProp& held = *Give(role, 4, 3);
    EXPECT_EQ(held.transform().parent(), hand);
    // The role is already turned by 90 degrees, so the hand's further 90 add up to 180 and the
    // prop points along (0, 0, -1).
    const Vec3 expected = role.transform().rotation() * math::FromEuler({0, 90, 0}) * math::kForward;
    EXPECT_LT(glm::distance(held.transform().forward(), expected), 1e-5f) << "turned 90 degrees in the hand";
}

TEST_F(RolePropComponentTest, a_model_without_a_hand_point_holds_its_prop_at_the_world_origin) {
    // Put together by hand instead of from a role template, so there is no child that could serve
    // as the hand point.
    GameObject& go = Make("handless");
    go.transform().SetPosition({4, 0, 4});
    go.AddComponent<BoxCollider>();
    go.AddComponent<AnimationState>();
    Role& role = go.AddComponent<Role>();
    role.Init(Row(2), false);
    EXPECT_EQ(role.PropComp->handPoint.get(), nullptr);
    // Without hand points the direction is the zero vector, which must not be normalised.
    EXPECT_EQ(role.PropComp->GetHandForward(), Vec3(0.0f));
    BaseProp& held = *Give(role, 4, 3);
    EXPECT_EQ(held.transform().parent(), nullptr);
    // The role stands at (4, 0, 4), but a prop without a parent does not follow it; ownership is
    // set all the same.
    EXPECT_EQ(held.transform().position(), Vec3(0.0f));
    EXPECT_EQ(held.Owner(), &role);
}

}  // namespace
}  // namespace ot::test
