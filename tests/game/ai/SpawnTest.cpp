// Spawning: enemy spawners (timing, limits, doubled starts, bad types, the spawn point), the
// trigger that starts waiting spawners, role spawn points by camp, placed roles and the rescue of
// a placed survivor.
#include <gtest/gtest.h>

#include "game/ai/AiTest.h"
#include "game/ai/Boss.h"
#include "game/ai/EnemySpawner.h"
#include "game/ai/EnemySpawnerTrigger.h"
#include "game/ai/Member.h"
#include "game/ai/PropSpawnPoint.h"
#include "game/ai/RoleSpawnPoint.h"
#include "game/ai/SaveRoleTrigger.h"
#include "game/props/BaseProp.h"
#include "game/props/PropManager.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/serialize/SceneLoader.h"

namespace ot::test {
namespace {

// The world is built before any spawner or role is made, so that they have ground to stand on.
// Most tests then set the fields of a fresh component by hand and step the engine to let it start.
class SpawnTest : public AiTest {
protected:
    void SetUp() override {
        AiTest::SetUp();
        World();
    }
    // The position is set before the component is added, because the spawner takes its spawn point
    // as it wakes. The other fields are filled in afterwards, which is still in time since
    // spawning begins in a later step.
    EnemySpawner& Spawner(Vec3 at, bool startOnAwake, std::vector<std::int32_t> types, float delay, float interval,
                          std::int32_t limit) {
        GameObject& go = Make("spawner");
        go.transform().SetPosition(at);
        auto& s = go.AddComponent<EnemySpawner>();
        s.StartOnAwake = startOnAwake;
        s.roleTypes = std::move(types);
        s.delayStart = delay;
        s.interval = interval;
        s.limitCount = limit;
        s.behaviorAsset = Shipped("zombie");
        return s;
    }
    // Takes living agents of any camp, so it counts spawned enemies correctly just in tests that
    // make no other agents.
    static std::vector<AIAgent*> Enemies() {
        std::vector<AIAgent*> out;
        for (AIAgent* a : FindObjectsOfType<AIAgent>()) {
            if (!a->IsDead()) out.push_back(a);
        }
        return out;
    }
    // Looks a prop up by id. One that is being destroyed can still be listed for a while, so it is
    // skipped; null means that no such prop lies in the scene.
    static BaseProp* FindProp(std::int32_t id) {
        for (BaseProp* p : FindObjectsOfType<BaseProp>()) {
            if (p->Id == id && !p->gameObject().isDestroying()) return p;
        }
        return nullptr;
    }
    // Uses EXPECT and a null result because gtest's ASSERT macros cannot be used in a function
    // that returns a value. Callers assert the result themselves.
    GameObject* Instance(const char* json) {
        GameObject* tpl = SceneLoader::LoadTemplateText(json, "spawn test", engine().templates());
        EXPECT_NE(tpl, nullptr);
        return tpl != nullptr ? Instantiate(*tpl) : nullptr;
    }
};

TEST_F(SpawnTest, a_spawner_makes_its_limit_of_enemies_an_interval_apart_then_stops) {
    EnemySpawner& s = Spawner({10, 2, -10}, true, {2}, 5, 2, 3);
    s.transform().SetPosition({0, 0, 0});  // moved after waking: the spawn point stays
    Step();
    // The clock is read after the first step, so that the delay is measured from when the spawner
    // started.
    const float started = Time::time();
    std::vector<float> made;
    while (Time::time() - started < 12.0f) {
        // Comparing the number of living agents across a single step dates each arrival to the
        // frame.
        const std::size_t before = Enemies().size();
        Step();
        if (Enemies().size() > before) made.push_back(Time::time() - started);
    }
    ASSERT_EQ(made.size(), 3u);
    // A delay of 5 s and an interval of 2 s give 5, 7 and 9. The tick at 11 s finds three made,
    // makes no more and cancels the timer. The tolerance is one and a half frames at 60 steps a
    // second.
    const float expected[] = {5, 7, 9};
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(made[i], expected[i], 1.5f / 60.0f);
    EXPECT_FALSE(s.IsInvoking("TickSpawn")) << "the tick at 11 s stopped it";
    EXPECT_EQ(s.curCount, 3);
    for (AIAgent* a : Enemies()) {
        EXPECT_EQ(a->Camp, ECampType::Enemy);
        EXPECT_EQ(dynamic_cast<Boss*>(a), nullptr);
        EXPECT_EQ(dynamic_cast<Member*>(a), nullptr);
        EXPECT_EQ(a->Property().RoleType, 2);
        EXPECT_TRUE(RunnerOf(*a).isRunning());
        EXPECT_EQ(RunnerOf(*a).tree, s.behaviorAsset);
    }
    // x and z are those at waking, not the later move to the origin, and the height of 2 has been
    // brought down to the ground.
    EXPECT_EQ(s.initPoint, Vec3(10, 0, -10));
}

// A limit of 0 means none at all and a negative limit means no end. Starting twice is not refused:
// it adds a second timer that shares the same count and limit.
TEST_F(SpawnTest, limits_of_zero_and_below_and_doubled_starts) {
    EnemySpawner& none = Spawner({-20, 0, 0}, true, {2}, 0, 1, 0);
    EnemySpawner& endless = Spawner({20, 0, 0}, true, {2}, 0, 1, -1);
    EnemySpawner& twice = Spawner({0, 0, 20}, false, {2}, 0, 2, 4);
    Step();
    // This spawner does not start by itself, so these two calls are what set its timers going.
    twice.StartSpawn();
    twice.StartSpawn();
    RunFor(0.1f);
    EXPECT_FALSE(none.IsInvoking("TickSpawn"));
    EXPECT_EQ(none.curCount, 0);
    EXPECT_EQ(twice.curCount, 2) << "two timers: two spawns per interval";
    // Both timers of the doubled spawner tick again at 2 s, which makes 4, and the tick at 4 s
    // finds the limit reached. The endless one ticks once a second from 0 and has about seven by
    // now.
    RunFor(6.0f);
    EXPECT_EQ(twice.curCount, 4) << "the limit still bounds the total";
    EXPECT_FALSE(twice.IsInvoking("TickSpawn")) << "one stop cancels both timers";
    EXPECT_GE(endless.curCount, 6);
    EXPECT_TRUE(endless.IsInvoking("TickSpawn"));
    endless.StopSpawn();
    // Two more intervals pass after this, so a timer still alive would raise the count.
    const std::int32_t stopped = endless.curCount;
    RunFor(2.0f);
    EXPECT_EQ(endless.curCount, stopped);
}

// Both spawners have a limit of 1, so a failed tick that was counted would stop them at once.
TEST_F(SpawnTest, ticks_that_make_nothing_are_not_counted) {
    EnemySpawner& unknown = Spawner({0, 0, 0}, true, {99}, 0, 1, 1);
    EnemySpawner& empty = Spawner({5, 0, 0}, true, {}, 0, 1, 1);
    RunFor(2.5f);
    EXPECT_EQ(unknown.curCount, 0);
    EXPECT_TRUE(unknown.IsInvoking("TickSpawn")) << "it tries again on the next tick";
    // The ticks at 0, 1 and 2 s fall inside the 2.5 s, with one message for each.
    EXPECT_EQ(Log::CountContaining("不存在 role type:99"), 3u);
    EXPECT_EQ(empty.curCount, 0);
    EXPECT_TRUE(Log::Contains("has no role types"));
    EXPECT_TRUE(Enemies().empty());
}

TEST_F(SpawnTest, the_spawner_trigger_starts_only_waiting_spawners_and_only_for_the_player) {
    EnemySpawner& waiting = Spawner({-10, 0, 20}, false, {2}, 0, 1, -1);
    EnemySpawner& eager = Spawner({10, 0, 20}, true, {2}, 0, 1, -1);
    GameObject& zone = Make("zone");
    zone.transform().SetPosition({0, 1, 0});
    auto& box = zone.AddComponent<BoxCollider>();
    box.SetSize({4, 2, 4});
    box.SetTrigger(true);
    auto& trigger = zone.AddComponent<EnemySpawnerTrigger>();
    trigger.spawners = {&waiting, &eager};
    // A Ref turns false once its object is destroyed, so the test can ask about the zone after it
    // has gone.
    Ref<GameObject> zoneRef(&zone);
    Player& player = MakePlayer({0, 0, -10});

    // Made outside the 4 m square zone and then moved into its middle, so that it enters as a
    // walker would.
    AIAgent& zombie = MakeRole(2, ECampType::Enemy, {0, 0, 6});
    zombie.transform().SetPosition({0, 0, 0});
    RunFor(0.5f);
    EXPECT_FALSE(waiting.IsInvoking("TickSpawn")) << "a zombie walking in changes nothing";
    EXPECT_TRUE(zoneRef);

    // The eager spawner has been running since the start, so just the growth from here on matters.
    // In the 3.2 s that follow one timer ticks at most 4 times; a second timer would bring at
    // least 6.
    const std::int32_t eagerBefore = eager.curCount;
    player.transform().SetPosition({0.5f, 0, 0.5f});
    RunFor(0.2f);
    EXPECT_TRUE(waiting.IsInvoking("TickSpawn"));
    EXPECT_FALSE(zoneRef) << "it fires once and goes";
    RunFor(3.0f);
    EXPECT_LE(eager.curCount - eagerBefore, 4) << "the eager one was not started a second time";
}

// Enemy gives an AIAgent, or a Boss when IsBoss is set; Member and Player give their own classes;
// Unset gives nothing but a log entry.
TEST_F(SpawnTest, a_role_spawn_point_makes_the_class_its_camp_names) {
    Player& player = MakePlayer({0, 0, -20});
    struct Case {
        ECampType camp;
        bool boss;
        const char* tree;
    } cases[] = {
        {ECampType::Enemy, true, "boss"},     {ECampType::Enemy, false, "zombie"}, {ECampType::Member, false, "member"},
        {ECampType::Player, false, "member"}, {ECampType::Unset, false, "zombie"},
    };
    std::vector<RoleSpawnPoint*> points;
    // Points stand 10 m apart, so the half metre search below cannot take one point's role for
    // another's.
    float x = -20.0f;
    for (const Case& c : cases) {
        GameObject& go = Make(std::string("point ") + std::string(CampName(c.camp)));
        go.transform().SetPosition({x, 3, 10});
        x += 10.0f;
        auto& p = go.AddComponent<RoleSpawnPoint>();
        EXPECT_EQ(go.transform().position().y, 0.0f) << "moved to the ground as it wakes";
        // The fields are set after the point has woken, so the role must not be made before the
        // steps that follow the loop.
        p.RoleType = c.boss ? 7 : 3;
        p.Camp = c.camp;
        p.IsBoss = c.boss;
        p.behaviorTree = Shipped(c.tree);
        points.push_back(&p);
    }
    Step(2);
    // Finds a role by its place on the ground, since a point keeps no link that the test could
    // use. It has to be called soon after the spawn, before the role walks half a metre away; null
    // means nobody is there.
    auto roleAt = [](const RoleSpawnPoint* p) -> Role* {
        for (Role* r : FindObjectsOfType<Role>()) {
            if (r != nullptr && Flat(r->transform().position(), p->transform().position()) < 0.5f) return r;
        }
        return nullptr;
    };
    Role* boss = roleAt(points[0]);
    ASSERT_NE(dynamic_cast<Boss*>(boss), nullptr);
    EXPECT_EQ(boss->Camp, ECampType::Enemy);
    // The boss's home is the point after it was lowered, so y is 0 and not the 3 it was placed at.
    EXPECT_EQ(RunnerOf(*boss).GetVariable<Vec3>("ActiveAreaCenter"), Vec3(-20, 0, 10));
    Role* plain = roleAt(points[1]);
    ASSERT_NE(dynamic_cast<AIAgent*>(plain), nullptr);
    EXPECT_EQ(dynamic_cast<Boss*>(plain), nullptr);
    // The fourth point makes a second Player, yet the member must follow the one that was there
    // before the points.
    auto* member = dynamic_cast<Member*>(roleAt(points[2]));
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->Camp, ECampType::Member);
    EXPECT_EQ(RunnerOf(*member).GetVariable<Ref<Role>>("PlayerObj").get(), &player) << "switched on as a member";
    auto* second = dynamic_cast<Player*>(roleAt(points[3]));
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second->behaviorTree.get(), nullptr) << "made with a runner, as every spawned role";
    EXPECT_EQ(RunnerOf(*second).tree, nullptr) << "but given no tree";
    EXPECT_EQ(roleAt(points[4]), nullptr);
    EXPECT_TRUE(Log::Contains("role spawn point 'point Unset' has camp Unset"));
}

// The zone is centred on the survivor and reaches 2 m to each side, so x -2 to 2 and z 3 to 7
// count as inside. Objects are named by their path from the top of the template. The zone has a
// renderer so that the test can see it switched off.
constexpr const char* kRescue = R"({
  "name": "Rescue",
  "children": [
    {"template": "Prefabs/Role/old_man", "name": "Survivor", "position": [0, 0, 5],
     "components": [{"type": "RoleInScene", "cfgId": 3, "camp": "Member", "behaviorTree": "Trees/member"}]},
    {"name": "Fence", "position": [0, 0, 8]},
    {"name": "Zone", "position": [0, 1, 5], "components": [
      {"type": "BoxCollider", "size": [4, 2, 4], "isTrigger": true},
      {"type": "MeshRenderer", "mesh": "box"},
      {"type": "SaveRoleTrigger", "saveObj": "Rescue/Survivor", "otherObjs": ["Rescue/Fence"]}]}
  ]
})";

TEST_F(SpawnTest, a_placed_survivor_waits_until_the_player_walks_into_its_trigger) {
    Player& player = MakePlayer({0, 0, -10});
    GameObject* rescue = Instance(kRescue);
    ASSERT_NE(rescue, nullptr);
    Step();
    // The survivor is moved under the role root when its role is set up, so it may no longer be
    // found under the template and is then looked for by name in the whole scene.
    GameObject& survivorObj = rescue->transform().Find("Survivor") != nullptr
                                  ? rescue->transform().Find("Survivor")->gameObject()
                                  : *GameObject::Find("Survivor");
    // The rescue destroys both the fence and the zone, so they are held as Refs and not as plain
    // references.
    Ref<GameObject> fence(&rescue->transform().Find("Fence")->gameObject());
    Ref<GameObject> zone(&rescue->transform().Find("Zone")->gameObject());
    EXPECT_FALSE(zone->GetComponent<MeshRenderer>()->enabled()) << "the volume is invisible";
    auto* survivor = survivorObj.GetComponent<Member>();
    ASSERT_NE(survivor, nullptr);
    EXPECT_FALSE(survivor->StartOnAwake);
    EXPECT_EQ(survivor->Camp, ECampType::Unset);
    EXPECT_EQ(survivorObj.transform().parent(), logic_->RoleRoot.get()) << "moved under the role root";
    const Vec3 waitingAt = survivorObj.transform().position();
    RunFor(1.0f);
    EXPECT_FALSE(RunnerOf(*survivor).isRunning());
    EXPECT_LT(Flat(survivorObj.transform().position(), waitingAt), 0.01f) << "it does not move until rescued";

    // Made at x 6, outside the zone, and then moved to x 1, inside it.
    AIAgent& zombie = MakeRole(2, ECampType::Enemy, {6, 0, 5});
    zombie.transform().SetPosition({1, 0, 5});
    RunFor(0.3f);
    EXPECT_TRUE(zone) << "a collider not tagged Player rescues nobody";
    EXPECT_EQ(survivor->Camp, ECampType::Unset);

    // Inside the zone at last. The rescue does several things together: it gives the survivor his
    // camp, starts his tree, hands the tree the player and removes the fence and the zone.
    player.transform().SetPosition({-1, 0, 4});
    RunFor(0.2f);
    EXPECT_EQ(survivor->Camp, ECampType::Member);
    EXPECT_TRUE(RunnerOf(*survivor).isRunning());
    EXPECT_EQ(RunnerOf(*survivor).GetVariable<Ref<Role>>("PlayerObj").get(), &player);
    EXPECT_FALSE(fence);
    EXPECT_FALSE(zone);
}

// The zone names no saveObj. The complaint comes as the template is instantiated, before any step;
// the walk in must still remove the fence and the zone, or the way would stay blocked.
TEST_F(SpawnTest, a_rescue_trigger_without_its_survivor_says_so_and_still_clears_up) {
    GameObject* rescue = Instance(R"({"name": "Broken", "children": [
      {"name": "Fence"},
      {"name": "Zone", "position": [0, 1, 0], "components": [
        {"type": "BoxCollider", "size": [4, 2, 4], "isTrigger": true},
        {"type": "SaveRoleTrigger", "otherObjs": ["Broken/Fence"]}]}]})");
    ASSERT_NE(rescue, nullptr);
    EXPECT_TRUE(Log::Contains("save obj is null"));
    Ref<GameObject> fence(&rescue->transform().Find("Fence")->gameObject());
    Ref<GameObject> zone(&rescue->transform().Find("Zone")->gameObject());
    Player& player = MakePlayer({0, 0, -10});
    player.transform().SetPosition({0, 0, 0});
    RunFor(0.2f);
    EXPECT_FALSE(fence);
    EXPECT_FALSE(zone);
}

// The second role is placed from the same template with the same cfgId but no camp. Its object
// stays in the scene and gets no Role component.
TEST_F(SpawnTest, a_placed_enemy_joins_its_side_and_starts_and_an_unset_camp_makes_nothing) {
    GameObject* placed = Instance(R"({"name": "Placed", "children": [
      {"template": "Prefabs/Role/zombie", "name": "Lurker", "position": [0, 0, 5],
       "components": [{"type": "RoleInScene", "cfgId": 2, "camp": "Enemy", "behaviorTree": "Trees/zombie"}]},
      {"template": "Prefabs/Role/zombie", "name": "Nobody", "position": [5, 0, 5],
       "components": [{"type": "RoleInScene", "cfgId": 2}]}]})");
    ASSERT_NE(placed, nullptr);
    Step(2);
    auto* lurker = GameObject::Find("Lurker")->GetComponent<AIAgent>();
    ASSERT_NE(lurker, nullptr);
    EXPECT_EQ(lurker->Camp, ECampType::Enemy);
    EXPECT_TRUE(RunnerOf(*lurker).isRunning());
    EXPECT_EQ(GameObject::Find("Nobody")->GetComponent<Role>(), nullptr);
    EXPECT_TRUE(Log::Contains("Unset", LogLevel::Error));
}

// The point checks once a second, first at 1 s, so 0.9 s shows nothing and 1.1 s shows one prop.
TEST_F(SpawnTest, a_prop_spawn_point_keeps_one_prop_lying_until_its_limit) {
    GameObject& go = Make("props");
    go.transform().SetPosition({3, 0.6f, 3});
    auto& point = go.AddComponent<PropSpawnPoint>();
    point.minPropType = 4;  // pistols
    point.maxPropType = 5;
    point.limitCount = 2;
    point.minSpawnCount = 5;
    point.maxSpawnCount = 5;
    PropManager& pm = *logic_->PropMng();
    RunFor(0.9f);
    EXPECT_EQ(pm.floorPropCount(), 0u);
    RunFor(0.2f);
    ASSERT_EQ(pm.floorPropCount(), 1u) << "one prop a second after the start";
    // curProp is the id of the last prop made. The point can thus tell that it has been taken, and
    // makes the next one just then.
    ASSERT_TRUE(pm.HasProp(point.curProp));
    EXPECT_EQ(FindProp(point.curProp)->Count, 5) << "equal bounds give that count";
    RunFor(2.0f);
    EXPECT_EQ(pm.floorPropCount(), 1u) << "not while the last one still lies there";

    // Destroying the prop stands in for a pickup. The next check makes the second prop, which uses
    // up the limit of 2, so destroying that one brings no third and the check is cancelled.
    FindProp(point.curProp)->Destroy();  // picked up
    RunFor(1.1f);
    EXPECT_EQ(pm.floorPropCount(), 1u) << "a new one on the next check";
    FindProp(point.curProp)->Destroy();
    RunFor(3.0f);
    EXPECT_EQ(pm.floorPropCount(), 0u) << "the limit is reached";
    EXPECT_FALSE(point.IsInvoking("CheckPropTick"));
}

// With both count bounds left unset, the point logs a message for each prop and picks a count from
// 10 to 19 itself.
TEST_F(SpawnTest, a_prop_spawn_point_without_counts_says_so_and_the_props_get_ten_to_nineteen_uses) {
    GameObject& go = Make("props");
    auto& point = go.AddComponent<PropSpawnPoint>();
    point.minPropType = 1;
    point.maxPropType = 2;
    point.limitCount = 3;
    RunFor(1.1f);
    // Three passes match the limit of 3. Each takes the current prop away and waits for the next
    // check, and after the last pass none follows, so the message is logged exactly three times.
    for (int i = 0; i < 3; ++i) {
        BaseProp* prop = FindProp(point.curProp);
        ASSERT_NE(prop, nullptr);
        EXPECT_GE(prop->Count, 10);
        EXPECT_LE(prop->Count, 19);
        prop->Destroy();
        RunFor(1.0f);
    }
    EXPECT_EQ(Log::CountContaining("道具生成点未配置"), 3u);
}

}  // namespace
}  // namespace ot::test
