// The town's spawn layout: it loads, every point stands on the town's navigation mesh in its own
// area, area 1 fills itself with zombies a few seconds in while areas 2 and 3 wait for their
// levels, the survivors wait to be rescued and the boss holds the north of area 3.
#include <gtest/gtest.h>

#include "game/ai/AiTest.h"
#include "game/ai/Boss.h"
#include "game/ai/EnemySpawner.h"
#include "game/ai/Member.h"
#include "game/ai/RoleInScene.h"
#include "game/ai/RoleSpawnPoint.h"
#include "game/ai/SaveRoleTrigger.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/nav/NavMesh.h"

namespace ot::test {
namespace {

// Builds the town first, then the player, then the spawn layout, so the points wake in a finished
// town. A failed ASSERT in SetUp makes gtest skip the test body, so the tests may use layout_ and
// player_ without checking them.
class SpawnLayoutTest : public AiTest {
protected:
    void SetUp() override {
        AiTest::SetUp();
        World(0.0f, 0.0f);
        GameObject* town = Resources::Load("Prefabs/Town/town");
        ASSERT_NE(town, nullptr);
        Instantiate(*town);
        player_ = &MakePlayer({0, 0, -50});
        GameObject* tpl = Resources::Load("Prefabs/Level/spawns");
        ASSERT_NE(tpl, nullptr);
        layout_ = Instantiate(*tpl);
        ASSERT_NE(layout_, nullptr);
    }
    /// Which area (1..3) a point lies in, 0 outside the town.
    static int AreaOf(Vec3 p) {
        // The outer edges count as outside. The areas are strips along z and a border belongs to
        // the higher one: z -20 is area 2 and z 20 is area 3.
        if (p.x <= -60 || p.x >= 60 || p.z <= -60 || p.z >= 60) return 0;
        return p.z < -20 ? 1 : p.z < 20 ? 2 : 3;
    }
    // A missing Spawners node gives an empty list, not an error, so a loop over it would pass
    // unnoticed; the first test checks that no list is empty.
    std::vector<EnemySpawner*> SpawnersOf(int area) const {
        std::vector<EnemySpawner*> out;
        Transform* root = layout_->transform().Find("Area" + std::to_string(area) + "/Spawners");
        if (root != nullptr) root->gameObject().GetComponentsInChildren(out);
        return out;
    }
    Player* player_ = nullptr;
    GameObject* layout_ = nullptr;
};

TEST_F(SpawnLayoutTest, every_point_stands_on_the_towns_mesh_in_its_own_area) {
    EXPECT_EQ(Log::Count(LogLevel::Error), 0u);
    std::vector<std::pair<std::string, Vec3>> points;
    for (int area = 1; area <= 3; ++area) {
        const auto spawners = SpawnersOf(area);
        EXPECT_FALSE(spawners.empty()) << "area " << area;
        for (EnemySpawner* s : spawners) {
            // The test looks at initPoint and not at the transform, because a spawner keeps the
            // point it had on waking and spawns there.
            EXPECT_EQ(AreaOf(s->initPoint), area) << s->gameObject().name();
            EXPECT_EQ(s->StartOnAwake, area == 1) << "areas 2 and 3 wait for their levels";
            // A limit of 0 would spawn nothing and a negative one would never stop.
            EXPECT_GE(s->limitCount, 1);
            EXPECT_NE(s->behaviorAsset, nullptr);
            if (area == 1) {
                // The next test leans on this range: nothing may have come at 4.5 s, and the
                // latest first spawn is due by 10 s.
                EXPECT_GE(s->delayStart, 5.0f);
                EXPECT_LE(s->delayStart, 10.0f);
            }
            points.emplace_back(s->gameObject().name(), s->initPoint);
        }
    }
    for (SaveRoleTrigger* t : FindObjectsOfType<SaveRoleTrigger>()) {
        ASSERT_TRUE(t->saveObj) << t->gameObject().name();
        const RoleInScene* placed = t->saveObj->GetComponent<RoleInScene>();
        ASSERT_NE(placed, nullptr);
        // This is the camp the survivor will join; until the rescue the role itself stays Unset.
        EXPECT_EQ(placed->camp, ECampType::Member);
        points.emplace_back(t->saveObj->name(), t->saveObj->transform().position());
        // The trigger must lie on its survivor, so that a player who walks up to him sets it off.
        EXPECT_LT(Flat(t->transform().position(), t->saveObj->transform().position()), 0.1f);
    }
    // Also guards the loop above, which would pass without checking anything if no trigger were
    // found.
    EXPECT_EQ(FindObjectsOfType<SaveRoleTrigger>().size(), 2u);
    for (const auto& [name, at] : points) {
        NavMeshHit hit;
        EXPECT_TRUE(NavMesh::SamplePosition(at, hit, 0.5f)) << name << " at " << at.x << "," << at.z;
    }
    const auto bossPoints = FindObjectsOfType<RoleSpawnPoint>();
    ASSERT_EQ(bossPoints.size(), 1u);
    EXPECT_TRUE(bossPoints[0]->IsBoss);
    EXPECT_EQ(bossPoints[0]->Camp, ECampType::Enemy);
    EXPECT_GT(bossPoints[0]->transform().position().z, 45.0f) << "area 3's north";
}

TEST_F(SpawnLayoutTest, a_game_starts_with_zombies_in_area_one_waiting_survivors_and_the_boss_at_home) {
    // Half a second short of the earliest allowed delay.
    RunFor(4.5f);
    int enemies = 0;
    // The boss is an Enemy agent too and is there from the start, so it has to be left out of the
    // count.
    for (AIAgent* a : FindObjectsOfType<AIAgent>())
        enemies += a->Camp == ECampType::Enemy && dynamic_cast<Boss*>(a) == nullptr;
    EXPECT_EQ(enemies, 0) << "the first zombies come 5 to 10 s after the start";
    // Brings the clock to 12.5 s, past the longest delay of 10 s, so the area 1 spawners have all
    // had their first tick.
    RunFor(8.0f);
    std::vector<AIAgent*> zombies;
    Boss* boss = nullptr;
    for (AIAgent* a : FindObjectsOfType<AIAgent>()) {
        // The cast comes before the camp test because the boss has the Enemy camp as well and
        // would be taken for a zombie.
        if (auto* b = dynamic_cast<Boss*>(a)) {
            boss = b;
        } else if (a->Camp == ECampType::Enemy) {
            zombies.push_back(a);
        }
    }
    EXPECT_GE(zombies.size(), 3u);
    for (AIAgent* z : zombies) {
        EXPECT_EQ(AreaOf(z->transform().position()), 1);
        EXPECT_TRUE(RunnerOf(*z).isRunning());
    }
    for (int area = 2; area <= 3; ++area) {
        for (EnemySpawner* s : SpawnersOf(area)) EXPECT_EQ(s->curCount, 0) << s->gameObject().name();
    }
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(AreaOf(boss->transform().position()), 3);
    EXPECT_EQ(boss->Camp, ECampType::Enemy);

    auto members = FindObjectsOfType<Member>();
    ASSERT_EQ(members.size(), 2u);
    for (Member* m : members) {
        EXPECT_EQ(m->Camp, ECampType::Unset);
        EXPECT_FALSE(RunnerOf(*m).isRunning());
    }
    // Picked by where it stands, since the order in which objects are found is not something to
    // rely on.
    Member* first = AreaOf(members[0]->transform().position()) == 1 ? members[0] : members[1];
    // One metre beside the survivor is inside the trigger centred on him. The short run after it
    // gives physics some steps to report the contact.
    player_->transform().SetPosition(first->transform().position() + Vec3(1, 0, 0));
    RunFor(0.2f);
    EXPECT_EQ(first->Camp, ECampType::Member);
    EXPECT_TRUE(RunnerOf(*first).isRunning());
    EXPECT_EQ(GameObject::Find("HelpSign1"), nullptr);
}

}  // namespace
}  // namespace ot::test
