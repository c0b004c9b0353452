// The shipped trees played by real roles: every tree loads, its tasks laid out in its runner's
// block in node order and wired to their own children; a zombie from a spawner notices the
// player, walks up and bites him every 3 s until it is shot down; a zombie alone roams and widens
// its circle; a hit zombie stands until it recovers; a member regroups with the player and shoots
// enemies near it; the boss goes home and attacks whoever comes near; the thunder god strikes from
// its reach and backs off when the player closes in.
#include <gtest/gtest.h>

#include <cstddef>
#include <span>

#include "game/ai/AiTest.h"
#include "game/ai/Boss.h"
#include "game/ai/IsTargetInRange.h"
#include "game/ai/Member.h"
#include "game/data/PropCfg.h"
#include "game/props/BaseProp.h"
#include "game/props/RolePropComponent.h"
#include "game/roles/AnimationState.h"
#include "platform/bt/ParentTask.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/nav/NavMesh.h"
#include "platform/serialize/SceneLoader.h"

namespace ot::test {
namespace {

// Runs the shipped trees on real roles in a small world, with exact numbers for health, timing and
// distance. A change to a tree or to a role's row can therefore break these tests without any
// change in code.
class TreeAssetTest : public AiTest {
protected:
    // A hit with just a type and a damage; the other fields keep their defaults.
    static PropCfg Shot(int damage) {
        PropCfg c;
        c.PropType = 1;
        c.Damage = damage;
        return c;
    }
    // A role without a prop component or with an empty hand gives -1, so waiting for a value above
    // 0 reads both as not used yet.
    static float UsedAt(Role& r) {
        const BaseProp* hand = r.PropComp ? r.PropComp->CurHandProp() : nullptr;
        return hand != nullptr ? hand->preUseTime : -1.0f;
    }
};

// A bad value must make the whole load fail with null, and the log must give the path inside the
// tree, down to the index in a list.
TEST_F(TreeAssetTest, a_tree_with_a_bad_layer_or_camp_is_rejected_with_the_place_and_the_problem) {
    struct Case {
        const char* inputs;
        const char* problem;
    } cases[] = {
        {R"("ObjectLayerMask": ["Rolle"])", "/root/ObjectLayerMask/0: unknown layer 'Rolle'"},
        {R"("ObjectLayerMask": "Role")", "/root/ObjectLayerMask: expected a list of layer names"},
        {R"("TargetTypes": ["Zombie"])", "/root/TargetTypes/0"},
        {R"("CheckRadius": "far")", "/root/CheckRadius"},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so that a match cannot come from the message of an earlier one.
        Log::Reset();
        const std::string text = std::string(R"({"root": {"type": "IsTargetInRange", )") + c.inputs + "}}";
        EXPECT_EQ(BehaviorTree::LoadText(text, "bad tree"), nullptr) << c.inputs;
        EXPECT_TRUE(Log::Contains(c.problem)) << c.inputs;
    }
    // A plain number is taken as the mask's bits without looking up any name: 256 stays 256, which
    // is bit 8 alone.
    auto bits = BehaviorTree::LoadText(R"({"root": {"type": "IsTargetInRange", "ObjectLayerMask": 256}})", "bits");
    ASSERT_NE(bits, nullptr);
    EXPECT_EQ(static_cast<const IsTargetInRange&>(*bits->nodes[0].prototype).ObjectLayerMask.bits, 256u);
}

// Walks the nodes in order and keeps the first free byte behind everything seen so far. A task or
// child list that starts before that byte overlaps its neighbour or lies out of order.
TEST_F(TreeAssetTest, each_shipped_tree_lies_in_its_runners_block_depth_first_wired_to_its_own_children) {
    World();
    for (const char* name : {"boss", "horde", "horde_ranged", "member", "ninja", "thor", "zombie", "zombie_big"}) {
        const std::shared_ptr<BehaviorTree> tree = Shipped(name);
        ASSERT_NE(tree, nullptr) << name;
        AIAgent& role = MakeRole(2, ECampType::Enemy, {0, 0, 0}, tree);
        const BehaviorTreeRunner& runner = RunnerOf(role);
        ASSERT_EQ(runner.taskCount(), tree->nodes.size()) << name;
        const std::byte* free = nullptr;  // the first byte after what the nodes before took
        for (std::size_t i = 0; i < tree->nodes.size(); ++i) {
            const BehaviorTreeNode& node = tree->nodes[i];
            const Task& task = *runner.TaskAt(i);
            EXPECT_EQ(task.typeName(), node.type->name) << name << " node " << i;
            const auto* at = reinterpret_cast<const std::byte*>(&task);
            // Greater is allowed as well as equal, since alignment may leave a gap between two
            // tasks.
            EXPECT_TRUE(free == nullptr || at >= free) << name << " node " << i << " overlaps the node before";
            free = at + node.type->size;
            // Just composites and decorators are ParentTasks with a list of children; the cast
            // below would be wrong for other kinds.
            if (node.type->kind != TaskKind::Composite && node.type->kind != TaskKind::Decorator) continue;
            const std::span<Task* const> children = static_cast<const ParentTask&>(task).children();
            ASSERT_EQ(children.size(), node.children.size()) << name << " node " << i;
            for (std::size_t c = 0; c < children.size(); ++c) {
                // A node names its children by their index in the tree, and the runner uses the
                // same index for its tasks, so both sides must give the same pointer.
                EXPECT_EQ(children[c], runner.TaskAt(static_cast<std::size_t>(node.children[c])))
                    << name << " node " << i << " child " << c;
            }
            const auto* list = reinterpret_cast<const std::byte*>(children.data());
            EXPECT_GE(list, free) << name << " node " << i << ": its children's list overlaps it";
            // The list belongs to its parent and lies before the next node, so the free byte moves
            // past it: three children take three pointers, 24 bytes on a 64 bit platform.
            free = list + children.size_bytes();
        }
    }
}

// A whole scene in one template, with its own GameLogic. The ground box is 1 m high and centred at
// -0.5, so its top is at 0. The spawner stands 5.5 m from the player, inside the 6 m alert range a
// zombie starts with, and makes one zombie after half a second.
constexpr const char* kBiteScene = R"({
  "name": "Yard",
  "children": [
    {"name": "Ground", "layer": "Ground",
     "components": [{"type": "BoxCollider", "size": [40, 1, 40], "center": [0, -0.5, 0]}]},
    {"name": "GameLogic", "components": [
      {"type": "PropManager", "PropRoot": "Yard/PropRoot"},
      {"type": "MemberManager"},
      {"type": "GameLogic", "player": "Yard/Player", "EffectResMng": "Yard/Effects", "RoleRoot": "Yard/RoleRoot"}]},
    {"name": "RoleRoot"},
    {"name": "PropRoot"},
    {"name": "Effects", "components": [{"type": "EffectRes", "EffectList": [
      {"prefab": "Prefabs/Effects/Blood"}, {"prefab": "Prefabs/Effects/ZombieBite"}]}]},
    {"template": "Prefabs/Role/old_man", "name": "Player", "tag": "Player", "position": [0, 0, 0],
     "components": [{"type": "Player", "Camp": "Player"}]},
    {"name": "Spawner", "position": [0, 0, 5.5], "components": [
      {"type": "EnemySpawner", "StartOnAwake": true, "roleTypes": [2], "delayStart": 0.5, "interval": 60,
       "limitCount": 1, "behaviorAsset": "Trees/zombie"}]}
  ]
})";

TEST_F(TreeAssetTest, a_spawned_zombie_walks_to_the_player_and_bites_every_three_seconds_until_shot_down) {
    GameObject* tpl = SceneLoader::LoadTemplateText(kBiteScene, "bite scene", engine().templates());
    ASSERT_NE(tpl, nullptr);
    ASSERT_NE(Instantiate(*tpl), nullptr);
    Step();
    // Taken from the running GameLogic, because the player comes from the scene text and not from
    // the fixture's helper.
    Player* player = GameLogic::Instance()->GetPlayer();
    ASSERT_NE(player, nullptr);
    const float full = player->Property().Blood;
    EXPECT_EQ(full, 70.0f);

    struct Bite {
        float at;
        float health;
    };
    std::vector<Bite> bites;
    AIAgent* zombie = nullptr;
    float closest = 100.0f;
    // Twelve seconds at 60 steps a second. With the first bite before 5 s and 3 s between bites,
    // the third falls before 11 s, so at least three fit in.
    for (int f = 0; f < 60 * 12; ++f) {
        Step();
        if (zombie == nullptr) zombie = FindObjectOfType<AIAgent>();
        if (zombie != nullptr)
            closest = std::min(closest, Flat(zombie->transform().position(), player->transform().position()));
        const float h = player->Property().Blood;
        // A bite is recorded whenever health differs from the last value noted, or from full
        // health before the first one. From 70 the values must run 60, 50, 40.
        if (h != (bites.empty() ? full : bites.back().health)) bites.push_back({Time::time(), h});
    }
    ASSERT_NE(zombie, nullptr) << "the spawner made it";
    EXPECT_EQ(zombie->Camp, ECampType::Enemy);
    EXPECT_LE(closest, 1.0f) << "it came within its bite's reach";
    ASSERT_GE(bites.size(), 3u);
    EXPECT_LT(bites[0].at, 5.0f) << "it noticed the player from its alert range at once";
    for (std::size_t i = 0; i < bites.size(); ++i) {
        EXPECT_FLOAT_EQ(bites[i].health, full - 10.0f * static_cast<float>(i + 1)) << "bite " << i;
        if (i > 0) {
            EXPECT_NEAR(bites[i].at - bites[i - 1].at, 3.0f, 1.5f / 60.0f) << "bite " << i;
        }
    }

    // Two shotgun hits (55 each against 60 health) put it down; it bites no more and is gone 5 s on.
    Ref<AIAgent> ref(zombie);
    zombie->BeHit(player, Shot(55));
    zombie->BeHit(player, Shot(55));
    EXPECT_TRUE(zombie->IsDead());
    const float health = player->Property().Blood;
    // Longer than the 3 s between bites, so a dead zombie that still attacked would show up in the
    // player's health.
    RunFor(5.1f);
    EXPECT_EQ(player->Property().Blood, health);
    EXPECT_FALSE(ref);
}

TEST_F(TreeAssetTest, a_zombie_alone_roams_the_mesh_and_widens_its_alert_circle) {
    World();
    AIAgent& zombie = MakeRole(2, ECampType::Enemy, {0, 0, 0}, Shipped("zombie"));
    float farthest = 0.0f;
    // The condition never comes true on purpose: RunUntil then runs the full 10 s and the lambda
    // samples the distance along the way.
    RunUntil(10.0f, [&] {
        farthest = std::max(farthest, Flat(zombie.transform().position(), {0, 0, 0}));
        return false;
    });
    EXPECT_GT(farthest, 2.0f);
    // The circle starts at 6 m and grows by 0.2 m a second while nobody is found, which makes 8 m
    // after 10 s.
    EXPECT_NEAR(zombie.DynamicAlertRange, 6.0f + 0.2f * 10.0f, 0.1f);
    EXPECT_FLOAT_EQ(AgentOf(zombie).speed(), 1.5f) << "its row's speed";
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition(zombie.transform().position(), hit, 0.3f));
}

TEST_F(TreeAssetTest, a_hit_zombie_stands_still_until_it_can_act_again) {
    World();
    MakePlayer({0, 0, 0});
    AIAgent& zombie = MakeRole(2, ECampType::Enemy, {0, 0, 9}, Shipped("zombie_big"));
    // The hit has to come while the zombie is moving, or standing still afterwards would prove
    // nothing.
    ASSERT_TRUE(RunUntil(3.0f, [&] { return glm::length(AgentOf(zombie).velocity()) > 0.5f; })) << "it chases";
    // One point of damage starts the hit reaction without killing the zombie. There is no attacker
    // to name, hence the null.
    zombie.BeHit(nullptr, Shot(1));
    ASSERT_FALSE(zombie.CanControl());
    // The tree needs a step to notice that the role cannot act and to stop the agent.
    Step();
    EXPECT_TRUE(AgentOf(zombie).isStopped());
    ASSERT_TRUE(RunUntil(5.0f, [&] { return zombie.CanControl(); })) << "the hit reaction ends";
    EXPECT_TRUE(RunUntil(1.0f, [&] {
        return !AgentOf(zombie).isStopped() && glm::length(AgentOf(zombie).velocity()) > 0.5f;
    })) << "and the chase goes on";
}

TEST_F(TreeAssetTest, a_member_regroups_with_the_player_and_shoots_an_enemy_near_it) {
    World();
    // The player is made before the member, whose tree is expected to hold him as soon as the
    // member exists.
    Player& player = MakePlayer({0, 0, -12});
    auto& member = MakeRole<Member>(3, ECampType::Member, {0, 0, 2}, Shipped("member"));
    ASSERT_EQ(RunnerOf(member).GetVariable<Ref<Role>>("PlayerObj").get(), &player);
    // They start 14 m apart, so coming within 3.2 m takes real walking.
    ASSERT_TRUE(RunUntil(20.0f, [&] {
        return Flat(member.transform().position(), player.transform().position()) < 3.2f;
    })) << "it walks back to the player and keeps near him";

    // Placed beside wherever the member has ended up, since its resting place near the player is
    // not fixed.
    AIAgent& zombie = MakeRole(2, ECampType::Enemy, member.transform().position() + Vec3(6, 0, 0));
    ASSERT_TRUE(RunUntil(3.0f, [&] { return UsedAt(member) > 0.0f; })) << "it fires its pistol";
    EXPECT_EQ(member.attackTarget.get(), &zombie);
}

TEST_F(TreeAssetTest, the_boss_walks_home_when_out_of_its_area_and_attacks_whoever_comes_near) {
    World();
    auto& boss = MakeRole<Boss>(7, ECampType::Enemy, {0, 0, 10}, Shipped("boss"));
    // The boss must have taken its starting place as its home before it is moved, or it would have
    // no reason to walk back.
    Step(2);
    ASSERT_EQ(RunnerOf(boss).GetVariable<Vec3>("ActiveAreaCenter"), Vec3(0, 0, 10));
    boss.transform().SetPosition({0, 0, -12});  // 22 m out
    ASSERT_TRUE(RunUntil(20.0f, [&] { return Flat(boss.transform().position(), {0, 0, 10}) < 1.5f; }));

    // The player is made just now, so that nobody draws the boss away while it walks home. He
    // stands 8 m from the middle of its area.
    Player& player = MakePlayer({-8, 0, 10});
    ASSERT_TRUE(RunUntil(10.0f, [&] { return UsedAt(boss) > 0.0f; })) << "it throws at the player";
    EXPECT_EQ(boss.attackTarget.get(), &player);
    EXPECT_LE(Flat(boss.transform().position(), player.transform().position()), 3.2f) << "from its grenades' reach";
}

TEST_F(TreeAssetTest, the_thunder_god_strikes_from_its_reach_and_backs_off_from_a_close_player) {
    World();
    Player& player = MakePlayer({0, 0, 12});
    AIAgent& thor = MakeRole(5, ECampType::Enemy, {0, 0, 0}, Shipped("thor"));
    const float full = player.Property().Blood;
    float struckFrom = 0.0f;
    // The distance is noted anew at each step, so it ends up holding the value from the step in
    // which the player first lost health.
    ASSERT_TRUE(RunUntil(10.0f, [&] {
        struckFrom = Flat(thor.transform().position(), player.transform().position());
        return player.Property().Blood < full;
    }));
    EXPECT_FLOAT_EQ(player.Property().Blood, full - 60.0f) << "one lightning strike";
    EXPECT_GT(struckFrom, 4.0f) << "it keeps its distance";
    EXPECT_LE(struckFrom, 6.3f);

    // Two metres is inside the 4 m it was shown to keep, so the thunder god has to open the gap
    // again, to beyond 4.8 m.
    const Vec3 close = thor.transform().position() + Vec3(0, 0, 2);
    player.transform().SetPosition(close);
    EXPECT_TRUE(RunUntil(3.0f, [&] { return Flat(thor.transform().position(), player.transform().position()) > 4.8f; }))
        << "it backs off";
}

}  // namespace
}  // namespace ot::test
