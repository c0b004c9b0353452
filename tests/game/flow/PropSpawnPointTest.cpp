// Prop spawn points: one prop at a time, a new one on the first check after the last was taken,
// up to their limit; counts and kinds drawn from their ranges.
#include <gtest/gtest.h>

#include <set>

#include "game/ai/PropSpawnPoint.h"
#include "game/data/PropCfg.h"
#include "game/props/BaseProp.h"
#include "game/props/PropManager.h"
#include "game/support/GameTest.h"

namespace ot::test {
namespace {

// Sets up a prop manager and one spawn point, lets time run and follows the point's output by prop
// id. The tests play the part of the player: they destroy the lying prop, wait for the next check
// and look for its successor. Run times are chosen to end shortly after a check, which comes once
// a second.
class PropSpawnPointTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        props_ = &Make("Props").AddComponent<PropManager>();
    }
    // The fields are filled in before a frame runs, so the first timed check already works with
    // them.
    PropSpawnPoint& MakePoint(int minType, int maxType, int limit, int minCount, int maxCount) {
        GameObject& go = Make("PropPoint");
        go.transform().SetPosition({2, 0.6f, -3});
        PropSpawnPoint& p = go.AddComponent<PropSpawnPoint>();
        p.minPropType = minType;
        p.maxPropType = maxType;
        p.limitCount = limit;
        p.minSpawnCount = minCount;
        p.maxSpawnCount = maxCount;
        return p;
    }
    /// The prop the point made last, if it still lies in the level.
    BaseProp* Made(const PropSpawnPoint& p) {
        for (BaseProp* prop : FindObjectsOfType<BaseProp>()) {
            // The id picks this point's prop out of the others, and HasProp demands that the
            // manager still counts it as lying.
            if (prop->Id == p.curProp && props_->HasProp(prop->Id)) return prop;
        }
        return nullptr;
    }

    PropManager* props_ = nullptr;
};

TEST_F(PropSpawnPointTest, a_point_keeps_one_prop_lying_and_stops_at_its_limit) {
    // Kinds 4 to 5 leave only 4, since the upper kind is excluded, and counts 5 to 5 leave only 5,
    // so both results are exact in spite of the random draw.
    PropSpawnPoint& point = MakePoint(4, 5, 2, 5, 5);
    RunFor(0.95f);
    EXPECT_EQ(props_->floorPropCount(), 0u);
    RunFor(0.1f);
    BaseProp* first = Made(point);
    ASSERT_NE(first, nullptr) << "the first prop comes 1 s after the start";
    EXPECT_EQ(first->Cfg->PropType, 4);
    EXPECT_EQ(first->Count, 5);
    EXPECT_EQ(first->transform().position().x, 2.0f);
    EXPECT_EQ(first->transform().position().z, -3.0f);
    EXPECT_EQ(point.curCount, 1);
    RunFor(2.0f);
    EXPECT_EQ(props_->floorPropCount(), 1u) << "nothing new while it lies there";

    // The id is copied first, because the prop must not be read after Destroy.
    const int firstId = first->Id;
    first->Destroy();  // taken
    RunFor(1.0f);
    BaseProp* second = Made(point);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->Id, firstId);
    EXPECT_EQ(point.curCount, 2);
    second->Destroy();
    RunFor(3.0f);
    EXPECT_EQ(props_->floorPropCount(), 0u) << "the limit is reached";
    EXPECT_FALSE(point.IsInvoking("CheckPropTick"));
    EXPECT_EQ(Log::Count(LogLevel::Error), 0u);
}

TEST_F(PropSpawnPointTest, counts_and_kinds_are_drawn_from_their_ranges_and_a_zero_count_is_reported) {
    PropSpawnPoint& point = MakePoint(1, 3, 6, 0, 0);
    std::set<int> kinds;
    // Moves the sampling off the checks: the loop looks at 1.05 s, 2.05 s and so on, just after a
    // check and not on its edge.
    RunFor(0.05f);
    for (int i = 0; i < 6; ++i) {
        RunFor(1.0f);
        BaseProp* prop = Made(point);
        ASSERT_NE(prop, nullptr) << "spawn " << i;
        kinds.insert(prop->Cfg->PropType);
        EXPECT_GE(prop->Count, 10) << "a count of 0 becomes 10 to 19";
        EXPECT_LE(prop->Count, 19);
        // Frees the place; with the prop still lying there the next round would find no new one.
        prop->Destroy();
    }
    EXPECT_EQ(Log::CountContaining("道具生成点未配置"), 6u);
    // Which kinds come up is left to chance, so the test only rules out kind 3 and does not demand
    // that both 1 and 2 appear.
    for (const int kind : kinds) EXPECT_TRUE(kind == 1 || kind == 2) << kind << ": the upper kind is excluded";
}

}  // namespace
}  // namespace ot::test
