// The action tasks on real roles walking a real navigation mesh: attack intervals and prop
// choice, continuous weapons, reaching a target, following, patrols, pursuit, fleeing, roaming,
// searching, holding still, and the continuous-weapon burst.
#include <gtest/gtest.h>

#include <set>

#include "game/ai/AiTest.h"
#include "game/ai/Patrol.h"
#include "game/data/PropCfg.h"
#include "game/props/BaseProp.h"
#include "game/props/PropManager.h"
#include "game/props/RolePropComponent.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/nav/NavMesh.h"

namespace ot::test {
namespace {

// Drives single behaviour tasks on live roles and judges them by their effects: where the role
// stands, what its agent is doing, which prop is in its hand and what its tree runner answered. A
// test makes its roles, gives one a small tree written as JSON, fills the variable that the tree
// refers to, then steps frames. The variable is set after the tree is in place and before the next
// frame, because it belongs to the runner. Zero completions means that the task is still running.
constexpr int kZombie = 2;
constexpr int kOldMan = 3;  // speed 1, a pistol (reach 8, cooldown 1.5)
constexpr int kShotgun = 1;
constexpr int kPistol = 4;
constexpr int kLaser = 9;  // continuous, reach 15

// Declares the variable that the tasks name with {"var": "Target"}; Aim fills it.
const char* const kTargetVar = R"({"name": "Target", "kind": "SharedRoleObject"})";

class ActionTaskTest : public AiTest {
protected:
    void SetUp() override {
        AiTest::SetUp();
        World(120.0f, 120.0f);
    }
    // Takes a freshly spawned prop and then switches the hand to that type. What the role already
    // carried stays with it: an old man given a shotgun still has his pistol.
    BaseProp& Equip(Role& r, int type) {
        r.PropComp->TakeProp(logic_->PropMng()->SpawnProp(type, r.transform().position(), 5), false);
        BaseProp* hand = r.PropComp->ChangeProp(type);
        EXPECT_NE(hand, nullptr);
        return *hand;
    }
    // Call it again after each SetBehavior, as the tests do, so that the new tree has its target.
    static void Aim(Role& r, Role& target, const char* var = "Target") {
        RunnerOf(r).SetVariable(var, Ref<Role>(&target));
    }
    // Asked anew at each use, because a task may swap the prop in the hand.
    static BaseProp* Hand(Role& r) { return r.PropComp->CurHandProp(); }
    /// A role of the member camp that stands still (no tree, no agent): a target.
    AIAgent& Dummy(Vec3 at, ECampType camp = ECampType::Enemy) { return MakeRole(kZombie, camp, at); }
    // Deals a blow of 10000 through the ordinary hit path, with no attacker.
    void Kill(Role& r) {
        PropCfg lethal;
        lethal.Damage = 10000;
        r.BeHit(nullptr, lethal);
    }
};

TEST_F(ActionTaskTest, attack_tries_once_per_interval_and_waits_running_in_between) {
    AIAgent& target = Dummy({0, 0, 3});
    target.IsInvincible = true;  // the shotgun's bullets would kill it before the fourth attempt
    AIAgent& shooter = MakeRole(kOldMan, ECampType::Member, {0, 0, 0});
    Equip(shooter, kShotgun);  // 0.5 s cooldown: ready at every attempt
    // Lets the 0.5 s cooldown pass before the tree starts, so the first tick can already fire.
    // That first use is then stamped near 1.2.
    RunFor(1.2f);
    Think(shooter, OneTask("Attack", R"("TargetObj": {"var": "Target"}, "AttackInterval": 1)", kTargetVar));
    Aim(shooter, target);
    std::vector<float> uses;
    // 210 frames are 3.5 s: room for attempts at 0, 1, 2 and 3 s after the start, but not for the
    // one at 4 s.
    for (int f = 0; f < 60 * 3 + 30; ++f) {
        Step();
        const float used = Hand(shooter)->preUseTime;
        // The time of last use changes with each shot, so collecting its distinct values counts
        // the shots. Had the first frame not fired, the initial 0 would be collected as well and
        // the count would be off.
        if (uses.empty() || uses.back() != used) uses.push_back(used);
    }
    ASSERT_EQ(uses.size(), 4u) << "at the first tick, then once a second";
    EXPECT_NEAR(uses[0], 1.2f, 1.5f / 60.0f);
    for (std::size_t i = 1; i < uses.size(); ++i) {
        // An attempt may come late by the frame it falls in, but not early: each gap lies between
        // 1 s and 1.025 s.
        EXPECT_GE(uses[i] - uses[i - 1], 1.0f);
        EXPECT_LT(uses[i] - uses[i - 1], 1.0f + 1.5f / 60.0f);
    }
    EXPECT_EQ(RunnerOf(shooter).completions(), 0u) << "Running all along";
    EXPECT_EQ(shooter.attackTarget.get(), &target);
}

TEST_F(ActionTaskTest, attack_ends_at_once_on_a_dead_target_a_missing_one_or_no_usable_prop) {
    AIAgent& dead = Dummy({0, 0, 3});
    AIAgent& far = Dummy({0, 0, 30});
    AIAgent& a = MakeRole(kOldMan, ECampType::Member, {-4, 0, 0});
    AIAgent& b = MakeRole(kOldMan, ECampType::Member, {4, 0, 0});
    AIAgent& c = MakeRole(kOldMan, ECampType::Member, {8, 0, 0});
    Equip(c, kShotgun);  // two kinds, neither reaches 30 m
    Kill(dead);
    // Two seconds outlast both the pistol's 1.5 s and the shotgun's 0.5 s, so a cooldown cannot be
    // the reason for any of the three answers.
    RunFor(2.0f);
    // One shooter for each ending: a gets a dead target, b is left without one, and c gets a
    // living one out of reach.
    for (AIAgent* r : {&a, &b, &c}) Think(*r, OneTask("Attack", R"("TargetObj": {"var": "Target"})", kTargetVar));
    Aim(a, dead);
    Aim(c, far);
    Step();
    // A dead target counts as the job done, so the answer is Success; a missing target or no
    // usable prop is Failure.
    EXPECT_EQ(Answer(a), TaskStatus::Success);
    EXPECT_EQ(Hand(a)->preUseTime, 0.0f) << "no prop used on a corpse";
    EXPECT_EQ(Answer(b), TaskStatus::Failure);
    EXPECT_TRUE(Log::Contains("attack failed : target is null"));
    EXPECT_EQ(Answer(c), TaskStatus::Failure);
    EXPECT_TRUE(Log::Contains("update hand prop failed"));
}

TEST_F(ActionTaskTest, a_continuous_weapon_ends_the_attack_on_the_tick_it_starts_and_the_end_stops_it) {
    AIAgent& target = Dummy({0, 0, 5});
    AIAgent& gunner = MakeRole(kOldMan, ECampType::Member, {0, 0, 0});
    Equip(gunner, kLaser);
    Think(gunner, OneTask("Attack", R"("TargetObj": {"var": "Target"})", kTargetVar));
    Aim(gunner, target);
    Step();
    // Failure is the normal answer here, with the target 5 m away and the laser reaching 15.
    // Attack does not hold a continuous weapon on its target; LastAttack does that.
    EXPECT_EQ(Answer(gunner), TaskStatus::Failure);
    EXPECT_FALSE(Hand(gunner)->IsUsing()) << "stopped again by the end of the task";
    EXPECT_EQ(RunnerOf(gunner).GetVariable<Ref<Role>>("Target").get(), nullptr) << "the end clears the target";
}

TEST_F(ActionTaskTest, a_change_prop_rate_of_one_swaps_to_another_ready_prop_in_reach) {
    AIAgent& target = Dummy({0, 0, 3});
    AIAgent& shooter = MakeRole(kOldMan, ECampType::Member, {0, 0, 0});
    Equip(shooter, kShotgun);
    // Long enough for the pistol's 1.5 s cooldown as well, since the swap takes a prop that is
    // ready.
    RunFor(2.0f);
    // A rate of 1 makes the swap certain, so the test does not depend on chance.
    Think(shooter, OneTask("Attack", R"("TargetObj": {"var": "Target"}, "ChangePropRate": 1)", kTargetVar));
    Aim(shooter, target);
    Step();
    ASSERT_NE(Hand(shooter), nullptr);
    EXPECT_EQ(Hand(shooter)->Cfg->PropType, kPistol);
    // The swap and the shot happen in the same single step.
    EXPECT_GT(Hand(shooter)->preUseTime, 0.0f);
}

TEST_F(ActionTaskTest, move_to_target_stops_where_the_hand_prop_reaches_at_the_agents_own_speed) {
    AIAgent& target = Dummy({0, 0, 20});
    // Follow is there as a marker: it sets the agent to the row's speed of 1, which shows that
    // MoveToTarget and the wait are over. Its MoveDistance of 30 is far more than the 8 m left, so
    // it does not move the walker and spoil the measured stopping place.
    AIAgent& walker =
        MakeRole(kOldMan, ECampType::Member, {0, 0, 0},
                 Tree(std::string(R"({"variables": [)") + kTargetVar + R"(], "root": {"type": "Sequence", "children": [
                                   {"type": "MoveToTarget", "Target": {"var": "Target"}},
                                   {"type": "Wait", "waitTime": 1},
                                   {"type": "Follow", "Target": {"var": "Target"}, "MoveDistance": 30}]}})"));
    Aim(walker, target);
    float fastest = 0.0f;
    // The condition also serves as a per-frame probe that keeps the highest speed seen. Walking 12
    // m at 3.5 takes about 3.4 s, plus 1 s of waiting, well inside the 15 s limit.
    ASSERT_TRUE(RunUntil(15.0f, [&] {
        fastest = std::max(fastest, glm::length(AgentOf(walker).velocity()));
        return AgentOf(walker).speed() != 3.5f;
    })) << "the follow that comes next sets the row speed";
    EXPECT_GT(fastest, 3.0f) << "walked at the agent's 3.5, not the row's 1";
    EXPECT_FLOAT_EQ(AgentOf(walker).speed(), 1.0f);
    const float d = Flat(walker.transform().position(), target.transform().position());
    // The target is 20 m away and the pistol reaches 8, so the walk should cover about 12 m.
    EXPECT_GT(d, 7.5f);
    EXPECT_LT(d, 8.05f) << "stopped at the pistol's 8 m (along the path, braking a little)";
}

TEST_F(ActionTaskTest, follow_goes_after_a_target_two_units_away_and_stops_once_it_is_nearer) {
    AIAgent& target = Dummy({0, 0, 1.9f}, ECampType::Member);
    AIAgent& follower = MakeRole(kZombie, ECampType::Enemy, {0, 0, 0},
                                 OneTask("Follow", R"("Target": {"var": "Target"}, "MoveDistance": 2)", kTargetVar));
    Aim(follower, target);
    Step(3);
    // A requested path may still be under computation, so both flags are checked before saying
    // that the follower has or has not set out.
    EXPECT_FALSE(AgentOf(follower).hasPath() || AgentOf(follower).pathPending()) << "1.9 units: not followed";
    // The limit is inclusive: at exactly 2 units the follower sets out, at 1.9 it did not.
    target.transform().SetPosition({0, 0, 2.0f});
    Step();
    EXPECT_TRUE(AgentOf(follower).hasPath() || AgentOf(follower).pathPending()) << "2 units: followed";
    EXPECT_FALSE(AgentOf(follower).isStopped());
    target.transform().SetPosition({0, 0, 1.0f});
    Step();
    EXPECT_TRUE(AgentOf(follower).isStopped());
    // Coming near halts the agent but does not end the task, which keeps watching for the target
    // to move off.
    EXPECT_EQ(RunnerOf(follower).completions(), 0u);
}

TEST_F(ActionTaskTest, patrol_starts_at_the_nearest_waypoint_and_pauses_at_each) {
    GameObject& five = Make("five");
    five.transform().SetPosition({0, 0, 5});
    GameObject& three = Make("three");
    three.transform().SetPosition({3, 0, 0});
    AIAgent& guard = MakeRole(kZombie, ECampType::Enemy, {0, 0, 0},
                              OneTask("Patrol", R"("waypoints": {"var": "points"}, "waypointPauseDuration": 2)",
                                      R"({"name": "points", "kind": "SharedGameObjectList"})"));
    // The nearer waypoint is second in the list, so starting at index 1 shows that distance
    // decides, not list order.
    RunnerOf(guard).SetVariable("points", std::vector<Ref<GameObject>>{&five, &three});
    Step();
    auto* patrol = dynamic_cast<Patrol*>(RunnerOf(guard).TaskAt(0));
    ASSERT_NE(patrol, nullptr);
    EXPECT_EQ(patrol->waypointIndex, 1);
    // -1 marks a waypoint not reached yet; on arrival the field takes another value and the pause
    // begins.
    ASSERT_TRUE(RunUntil(10.0f, [&] { return patrol->waypointReachedTime != -1.0f; }));
    const float arrived = Time::time();
    EXPECT_LT(Flat(guard.transform().position(), three.transform().position()), 0.5f);
    // After the last waypoint the index wraps round: from 1 of two points it goes back to 0, once
    // the 2 s pause is over.
    ASSERT_TRUE(RunUntil(5.0f, [&] { return patrol->waypointIndex == 0; }));
    EXPECT_GE(Time::time() - arrived, 2.0f);
    EXPECT_LT(Time::time() - arrived, 2.0f + 2.0f / 60.0f);
}

// With one waypoint a random choice has no other point to go to, so the index must stay 0 and the
// patrol must keep running.
TEST_F(ActionTaskTest, a_random_patrol_of_one_waypoint_stays_on_it_and_an_empty_one_fails) {
    GameObject& only = Make("only");
    only.transform().SetPosition({2, 0, 0});
    AIAgent& guard = MakeRole(kZombie, ECampType::Enemy, {0, 0, 0},
                              OneTask("Patrol", R"("waypoints": {"var": "points"}, "randomPatrol": true)",
                                      R"({"name": "points", "kind": "SharedGameObjectList"})"));
    RunnerOf(guard).SetVariable("points", std::vector<Ref<GameObject>>{&only});
    RunFor(4.0f);
    auto* patrol = dynamic_cast<Patrol*>(RunnerOf(guard).TaskAt(0));
    EXPECT_EQ(patrol->waypointIndex, 0);
    EXPECT_EQ(RunnerOf(guard).completions(), 0u);

    // This patrol is given no waypoints at all, and it fails on its first tick instead of waiting
    // for some.
    AIAgent& idle = MakeRole(kZombie, ECampType::Enemy, {5, 0, 0}, OneTask("Patrol", ""));
    Step();
    EXPECT_EQ(Answer(idle), TaskStatus::Failure);
}

TEST_F(ActionTaskTest, pursue_aims_twenty_moves_ahead_of_a_far_target) {
    AIAgent& target = Dummy({-30, 0, 40}, ECampType::Player);
    AIAgent& hunter =
        MakeRole(kZombie, ECampType::Enemy, {0, 0, 0}, OneTask("Pursue", R"("target": {"var": "Target"})", kTargetVar));
    Aim(hunter, target, "Target");
    // The first step lets the task see the target at rest, so that the first move in the loop has
    // an earlier position to be measured against.
    Step();
    for (int f = 0; f < 5; ++f) {
        target.transform().SetPosition(target.transform().position() + Vec3(1, 0, 0));
        Step();
        const Vec3 aim = AgentOf(hunter).destination();
        // The target moves 1 unit a frame, so twenty moves ahead is 20 units along x. After the
        // first move it stands at -29 and the hunter heads for -9; z does not change and stays 40.
        EXPECT_NEAR(aim.x, target.transform().position().x + 20.0f, 0.3f);
        EXPECT_NEAR(aim.z, 40.0f, 0.3f);
    }
}

TEST_F(ActionTaskTest, flee_succeeds_only_beyond_its_distance) {
    GameObject& danger = Make("danger");
    danger.transform().SetPosition({0, 0, -3});
    AIAgent& coward = MakeRole(kZombie, ECampType::Enemy, {0, 0, 0},
                               OneTask("Flee", R"("target": {"var": "From"}, "fleedDistance": 10)",
                                       R"({"name": "From", "kind": "SharedGameObject"})"));
    RunnerOf(coward).SetVariable("From", &danger);
    // The coward starts 3 units from the danger and has to get beyond 10.
    ASSERT_TRUE(RunUntil(15.0f, [&] { return RunnerOf(coward).completions() > 0; }));
    EXPECT_EQ(RunnerOf(coward).lastResult(), TaskStatus::Success);
    const float d = glm::distance(coward.transform().position(), danger.transform().position());
    EXPECT_GT(d, 10.0f);
    // The narrow upper bound shows that the task ended as soon as the distance was passed, not at
    // some later point of the flight.
    EXPECT_LT(d, 10.2f);
}

TEST_F(ActionTaskTest, wander_roams_over_the_mesh_and_around_a_dead_target_it_fails) {
    AIAgent& roamer =
        MakeRole(kZombie, ECampType::Enemy, {0, 0, 0},
                 OneTask("Wander", R"("minWanderDistance": 3, "maxWanderDistance": 6, "targetRetries": 3)"));
    float farthest = 0.0f;
    // The condition always returns false, so this is a plain 8 s loop that records the farthest
    // distance; its result means nothing.
    RunUntil(8.0f, [&] {
        farthest = std::max(farthest, Flat(roamer.transform().position(), {0, 0, 0}));
        return false;
    });
    EXPECT_GT(farthest, 2.0f);
    EXPECT_EQ(RunnerOf(roamer).completions(), 0u);
    NavMeshHit hit;
    // Wherever the roaming led, the role must still stand within 0.3 of the mesh.
    EXPECT_TRUE(NavMesh::SamplePosition(roamer.transform().position(), hit, 0.3f));

    AIAgent& corpse = Dummy({10, 0, 0}, ECampType::Player);
    Kill(corpse);
    AIAgent& mourner = MakeRole(kZombie, ECampType::Enemy, {12, 0, 0});
    // Wandering around takes its centre from the role's attackTarget, not from a tree variable, so
    // this is set before the behaviour starts.
    mourner.attackTarget = &corpse;
    mourner.SetBehavior(OneTask("Wander", R"("IsAround": true)"));
    mourner.SetActive(true);
    // Has no attackTarget at all, which must fail just as a dead one does.
    AIAgent& loner = MakeRole(kZombie, ECampType::Enemy, {-12, 0, 0}, OneTask("Wander", R"("IsAround": true)"));
    Step();
    EXPECT_EQ(Answer(mourner), TaskStatus::Failure);
    EXPECT_EQ(Answer(loner), TaskStatus::Failure);
}

TEST_F(ActionTaskTest, search_returns_only_a_seen_role_of_exactly_its_camp) {
    // A field of view of 360 degrees leaves direction out of it, so the camp is what tells the two
    // candidates apart; both stand 4 units away. The role found is written into Target through
    // returnedObject.
    AIAgent& seeker =
        MakeRole(kOldMan, ECampType::Member, {0, 0, 0},
                 OneTask("Search", R"("objectLayerMask": ["Role"], "fieldOfViewAngle": 360, "offset": [0, 1, 0],
                                                    "targetOffset": [0, 1, 0], "TargetType": "Enemy", "returnedObject": {"var": "Target"})",
                         kTargetVar));
    AIAgent& friendly = Dummy({0, 0, 4}, ECampType::Member);
    RunFor(1.0f);
    EXPECT_EQ(RunnerOf(seeker).completions(), 0u) << "a member is not what it looks for";
    // The member goes before the enemy appears, so nothing else can be returned or stand in the
    // way.
    Destroy(&friendly.gameObject());
    AIAgent& enemy = Dummy({4, 0, 0}, ECampType::Enemy);
    ASSERT_TRUE(RunUntil(1.0f, [&] { return RunnerOf(seeker).completions() > 0; }));
    EXPECT_EQ(RunnerOf(seeker).lastResult(), TaskStatus::Success);
    EXPECT_EQ(RunnerOf(seeker).GetVariable<Ref<Role>>("Target").get(), &enemy);
}

TEST_F(ActionTaskTest, move_to_point_arrives_and_stops_and_out_of_control_holds_still) {
    AIAgent& walker = MakeRole(kZombie, ECampType::Enemy, {0, 0, 0},
                               OneTask("MoveToPoint", R"("TargetPoint": [4, 0, 4], "arriveDistance": 0.3)"));
    ASSERT_TRUE(RunUntil(10.0f, [&] { return RunnerOf(walker).completions() > 0; }));
    EXPECT_EQ(RunnerOf(walker).lastResult(), TaskStatus::Success);
    EXPECT_TRUE(AgentOf(walker).isStopped());
    // The arrival distance of 0.3 plus a little for coming to a halt.
    EXPECT_LT(Flat(walker.transform().position(), {4, 0, 4}), 0.4f);

    AIAgent& held = MakeRole(kZombie, ECampType::Enemy, {-5, 0, 0});
    held.SetActive(true);
    // Sends the agent off directly, without a tree, and the half second after it gets the role
    // moving, so that OutOfControl has a walk to stop.
    ASSERT_TRUE(AgentOf(held).SetDestination({-5, 0, 20}));
    RunFor(0.5f);
    held.SetBehavior(OneTask("OutOfControl", ""));
    // Taken once the behaviour is set, so the half unit allowed below covers just the braking.
    const Vec3 at = held.transform().position();
    RunFor(2.0f);
    EXPECT_TRUE(AgentOf(held).isStopped());
    EXPECT_LT(Flat(held.transform().position(), at), 0.5f) << "it slows to a halt and stays";
}

TEST_F(ActionTaskTest, last_attack_keeps_a_continuous_weapon_on_a_target_in_reach) {
    AIAgent& target = Dummy({0, 0, 5});
    AIAgent& gunner = MakeRole(kOldMan, ECampType::Member, {0, 0, 0});
    // Keeps hold of the laser itself, so it can still be asked whether it is in use after the task
    // has ended.
    BaseProp* laser = &Equip(gunner, kLaser);
    // An AimRange of 0 turns off the sway, and with it the random end that comes when a sway
    // reaches its point. What is left to end the burst is the target leaving the laser's reach.
    Think(gunner, OneTask("LastAttack", R"("TargetObj": {"var": "Target"}, "AimRange": 0, "AimSpeed": 3)", kTargetVar));
    Aim(gunner, target);
    RunFor(3.0f);
    EXPECT_EQ(RunnerOf(gunner).completions(), 0u) << "no sway: no random end";
    EXPECT_TRUE(laser->IsUsing());
    target.transform().SetPosition({0, 0, 16});  // past the laser's 15
    Step();
    // Losing the target to distance is a regular end of a burst, so it answers Success and not
    // Failure.
    EXPECT_EQ(Answer(gunner), TaskStatus::Success);
    EXPECT_FALSE(laser->IsUsing()) << "the end stops the weapon";

    // A sway that always ends the burst when it reaches its point.
    target.transform().SetPosition({0, 0, 5});
    // A StopProbability of 1 turns the chance into a certainty, and the high AimSpeed brings the
    // sway to its point within the second allowed.
    gunner.SetBehavior(OneTask("LastAttack",
                               R"("TargetObj": {"var": "Target"}, "AimRange": 1, "AimSpeed": 20, "StopProbability": 1)",
                               kTargetVar));
    Aim(gunner, target);
    ASSERT_TRUE(RunUntil(1.0f, [&] { return RunnerOf(gunner).completions() > 0; }));
    EXPECT_EQ(RunnerOf(gunner).lastResult(), TaskStatus::Success);

    // A prop with a cooldown is not for this task.
    gunner.PropComp->ChangeProp(kPistol);
    gunner.SetBehavior(OneTask("LastAttack", R"("TargetObj": {"var": "Target"})", kTargetVar));
    Aim(gunner, target);
    Step();
    // An unsuitable weapon also answers Success, so this result alone does not tell that a burst
    // took place.
    EXPECT_EQ(Answer(gunner), TaskStatus::Success);
}

}  // namespace
}  // namespace ot::test
