// The scene's prop service: floor props from the table, entity ids, the floor registry and the
// drops of dead enemies.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "game/props/BasePropData.h"
#include "game/roles/GameSceneTest.h"
#include "platform/core/ProjectSettings.h"
#include "platform/physics/BoxCollider.h"

namespace ot::test {
namespace {

// SetUp loads the scene after the base fixture's own set-up. The tests rely on a scene without
// floor props, whose id counter has handed out nothing yet: the first spawned prop is expected to
// get id 1, and the registry to count from 0.
class PropManagerTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        LoadScene();
    }
    // Both ends are included, so Range(3, 4) is {3, 4}; a start above the end gives an empty set.
    static std::set<std::int32_t> Range(std::int32_t from, std::int32_t to) {
        std::set<std::int32_t> s;
        for (std::int32_t i = from; i <= to; ++i) s.insert(i);
        return s;
    }
};

TEST_F(PropManagerTest, a_spawned_prop_lies_under_the_prop_root_registered_and_a_count_of_zero_is_ten_to_nineteen) {
    BaseProp& prop = SpawnProp(1, {3, 0.6f, -2}, 5);
    EXPECT_EQ(prop.Count, 5);
    // Compares addresses: the prop points at the table's own row and not at a copy, so a change to
    // that row shows in the prop.
    EXPECT_EQ(prop.Cfg, &PropRow(1));
    EXPECT_EQ(prop.transform().parent(), props().PropRoot.get());
    EXPECT_EQ(prop.transform().position(), Vec3(3, 0.6f, -2));
    EXPECT_TRUE(props().HasProp(prop.Id));
    EXPECT_TRUE(props().Exist(prop.Id));
    EXPECT_EQ(prop.propMng.get(), &props());
    EXPECT_EQ(prop.Owner(), nullptr);

    std::set<std::int32_t> counts;
    // With ten even outcomes, a given count is missed by all 200 draws with a chance of 0.9^200,
    // below one in a billion, so comparing the whole set is stable.
    for (int i = 0; i < 200; ++i) counts.insert(SpawnProp(4, {0, 0.6f, 0}, 0).Count);
    EXPECT_EQ(counts, Range(10, 19));
}

TEST_F(PropManagerTest, every_shipped_prop_template_makes_a_floor_prop_with_a_pick_up_trigger) {
    for (const auto& [type, row] : GlobalConfig::Instance().PropCfgDict) {
        if (row.Prefab.empty()) continue;  // made from a class on the default template
        BaseProp* prop = props().SpawnProp(type, {0, 0.6f, 0}, 1);
        ASSERT_NE(prop, nullptr) << row.Prefab;
        ASSERT_NE(prop->propCollider.get(), nullptr) << row.Prefab;
        EXPECT_TRUE(prop->propCollider->isTrigger()) << row.Prefab;
        EXPECT_EQ(prop->gameObject().layer(), LayerMask::NameToLayer("Prop")) << row.Prefab;
        EXPECT_FLOAT_EQ(prop->baseHeight, 0.6f) << row.Prefab;
    }
}

TEST_F(PropManagerTest, entity_ids_grow_from_one_and_are_never_reused_also_by_records) {
    BaseProp& first = SpawnProp(4, {0, 0.6f, 0}, 1);
    BaseProp& second = SpawnProp(4, {1, 0.6f, 0}, 1);
    EXPECT_EQ(first.Id, 1);
    EXPECT_EQ(second.Id, 2);
    first.Destroy();
    // The destroyed prop leaves the registry by the next frame, so a Step must come before the
    // check.
    Step();
    EXPECT_FALSE(props().HasProp(1));
    // The 3 here is the next value of the shared counter, after ids 1 and 2. Records and floor
    // props draw from the same sequence, which is why the next spawned prop gets 4 and the freed
    // id 1 stays unused.
    EXPECT_EQ(BasePropData(8, 3).Id, 3);
    EXPECT_EQ(SpawnProp(1, {0, 0.6f, 0}, 1).Id, 4);
    // Asking for an id consumes it, so two calls in a row give 5 and then 6.
    EXPECT_EQ(props().AutoPropEntityId(), 5);
    EXPECT_EQ(props().AutoPropEntityId(), 6);
}

TEST_F(PropManagerTest, rows_that_cannot_make_a_prop_are_reported_and_leave_nothing) {
    PropCfg missing = PropRow(4);
    missing.PropType = 21;
    missing.Prefab = "Prefabs/Props/nothing";
    PropCfg plain = PropRow(4);
    plain.PropType = 22;
    plain.Prefab = "Prefabs/Test/plain";  // a template without a prop component
    GlobalConfig::Instance().PropCfgDict.set(21, missing);
    GlobalConfig::Instance().PropCfgDict.set(22, plain);
    struct Case {
        std::int32_t type;
        const char* message;
    };
    // Three different points of failure: 99 has no row at all, 21 has a row whose template cannot
    // be loaded, and 22 makes an object that lacks the component. The last one must also clean up
    // what it made.
    const Case cases[] = {{99, "找不到类型 99 的道具配置"}, {21, "prop is null 21"}, {22, "carries no prop component"}};
    for (const Case& c : cases) {
        EXPECT_EQ(props().SpawnProp(c.type, {0, 0, 0}, 3), nullptr) << c.type;
        EXPECT_TRUE(Log::Contains(c.message, LogLevel::Error)) << c.message;
    }
    // Gives the removal of the object made for row 22 a frame to take effect before the scene is
    // searched for leftovers.
    Step();
    EXPECT_EQ(props().PropRoot->childCount(), 0u);
    EXPECT_EQ(GameObject::Find("plain"), nullptr) << "the made object was removed again";
    EXPECT_EQ(props().floorPropCount(), 0u);
}

TEST_F(PropManagerTest, a_dead_zombie_drops_one_prop_of_its_kinds_with_a_count_from_the_kinds_range) {
    std::map<std::int32_t, std::set<std::int32_t>> counts;
    // If kinds and counts are drawn evenly, one pistol count comes up with a chance of 1/3 * 1/5 =
    // 1/15 per drop, and 300 drops miss it about once in a billion runs.
    for (int i = 0; i < 300; ++i) {
        const std::size_t before = props().floorPropCount();
        BaseProp* drop = props().DropProp(2, {2, 0, 5});
        ASSERT_NE(drop, nullptr);
        EXPECT_EQ(props().floorPropCount(), before + 1) << "exactly one prop";
        EXPECT_EQ(drop->transform().position(), Vec3(2, 0, 5));
        counts[drop->Cfg->PropType].insert(drop->Count);
    }
    const std::map<std::int32_t, std::set<std::int32_t>> expected{{4, Range(3, 7)}, {1, Range(3, 4)}, {2, Range(1, 2)}};
    // Comparing the whole map also rules out a fourth kind and counts outside the ranges.
    EXPECT_EQ(counts, expected) << "pistol 3..7, shotgun 3..4, rocket 1..2";

    for (const std::int32_t roleType : {1, 5, 42}) {
        const std::size_t before = props().floorPropCount();
        EXPECT_EQ(props().DropProp(roleType, {0, 0, 0}), nullptr) << "role type " << roleType << " has no drop list";
        EXPECT_EQ(props().floorPropCount(), before);
    }
}

TEST_F(PropManagerTest, the_floor_registry_holds_each_prop_once_under_the_prop_root) {
    BaseProp& prop = SpawnProp(4, {1, 0.6f, 1}, 2);
    GameObject& elsewhere = Make("elsewhere");
    elsewhere.transform().SetPosition({10, 0, 0});
    // Removing takes the prop out of the registry without destroying it; the same object is added
    // again further down.
    props().RemoveProp(prop.Id);
    EXPECT_FALSE(props().HasProp(prop.Id));
    props().RemoveProp(prop.Id);  // absent: nothing happens
    // Under a parent at (10, 0, 0) the world position (1, 0.6, 1) becomes the local position (-9,
    // 0.6, 1). AddProp must move the prop back under the root by world position, or it would jump.
    prop.transform().SetParent(&elsewhere.transform(), true);
    props().AddProp(prop);
    props().AddProp(prop);
    EXPECT_TRUE(props().HasProp(prop.Id));
    EXPECT_EQ(props().floorPropCount(), 1u);
    EXPECT_EQ(prop.transform().parent(), props().PropRoot.get());
    EXPECT_EQ(prop.transform().position(), Vec3(1, 0.6f, 1)) << "keeping its world position";
}

}  // namespace
}  // namespace ot::test
