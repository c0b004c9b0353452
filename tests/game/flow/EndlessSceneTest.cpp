// The shipped endless scene: the whole town open, the player in the square, the first wave coming
// from the town's edge and hunting him, a survivor with the third wave, and the mission panel.
#include <gtest/gtest.h>

#include "game/ai/SaveRoleTrigger.h"
#include "game/flow/EndlessMode.h"
#include "game/flow/GameLogic.h"
#include "game/flow/LevelManager.h"
#include "game/roles/Player.h"
#include "game/support/GameTest.h"
#include "platform/core/GameObject.h"
#include "platform/nav/NavMesh.h"
#include "platform/ui/Text.h"

namespace ot::test {
namespace {

// Runs the real endless scene through its opening and its third wave. SetUp loads the scene and
// steps one frame, after which the tests reach the mode and the player through their global
// instances. The first test lets the mode start its wave by itself and compares enemy distances
// over time; the second jumps straight to wave 3.
class EndlessSceneTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(engine().LoadSceneNow("endless"));
        Step();
        // The accessor below dereferences the instance, so a missing mode has to end the test
        // here; a fatal failure in SetUp skips the test body.
        ASSERT_NE(EndlessMode::Instance(), nullptr);
    }
    static EndlessMode& endless() { return *EndlessMode::Instance(); }
    static Player& player() { return *GameLogic::Instance()->GetPlayer(); }
};

TEST_F(EndlessSceneTest, the_whole_town_is_open_and_the_first_wave_comes_from_its_edge_for_the_player) {
    EXPECT_EQ(LevelManager::Instance(), nullptr) << "no levels in the endless mode";
    for (const char* barrier : {"BarrierLine-1/Barrier-1", "BarrierLine-2/Barrier-2"}) {
        // The barriers must still exist in the town and merely be inactive, so a renamed path
        // fails at the null check and does not pass as an open town.
        Transform* t = GameObject::Find("Town")->transform().Find(barrier);
        ASSERT_NE(t, nullptr);
        EXPECT_FALSE(t->gameObject().activeInHierarchy()) << barrier;
    }
    NavMeshPath path;
    EXPECT_TRUE(NavMesh::CalculatePath({0, 0, -57}, {0, 0, 57}, path)) << "from one end of the town to the other";
    EXPECT_NEAR(player().transform().position().z, -8.0f, 0.01f);
    EXPECT_TRUE(endless().resting());
    // Waits at most six seconds for all 14 enemies of wave 1, and stops as soon as they are out so
    // that the distances are taken near their start.
    for (int i = 0; i < 60 * 6 && endless().living() < 14; ++i) Step();
    ASSERT_EQ(endless().wave(), 1);
    EXPECT_EQ(endless().living(), 14);
    // Taken once and used for both measurements, so the approach is measured against one fixed
    // point. Heights are left out of the distances.
    const Vec3 me = player().transform().position();
    float nearestAtStart = 1e9f;
    for (const Ref<Role>& r : endless().livingEnemies()) {
        const Vec3 p = r->transform().position();
        nearestAtStart = std::min(nearestAtStart, glm::length(Vec2(p.x - me.x, p.z - me.z)));
    }
    EXPECT_GT(nearestAtStart, 25.0f) << "they come out at the edge";
    Step(60 * 5);
    float nearest = 1e9f;
    for (const Ref<Role>& r : endless().livingEnemies()) {
        const Vec3 p = r->transform().position();
        nearest = std::min(nearest, glm::length(Vec2(p.x - me.x, p.z - me.z)));
    }
    // Four units in five seconds is a slow walk, which leaves room for detours round houses.
    EXPECT_LT(nearest, nearestAtStart - 4.0f) << "and head for the player";
    const Text* panel =
        GameObject::Find("Canvas")->transform().Find("HUD/MissionPanel/Content")->gameObject().GetComponent<Text>();
    // Only the text before the number is compared, so the enemy count is free to change.
    EXPECT_EQ(panel->text().substr(0, std::string("第1波\n剩余敌人( ").size()), "第1波\n剩余敌人( ");
}

TEST_F(EndlessSceneTest, the_third_wave_brings_a_survivor_to_rescue) {
    const std::size_t before = FindObjectsOfType<SaveRoleTrigger>().size();
    EXPECT_EQ(before, 0u);
    endless().StartWave(3);
    Step(2);
    EXPECT_EQ(FindObjectsOfType<SaveRoleTrigger>().size(), 1u);
}

}  // namespace
}  // namespace ot::test
