// The condition tasks, each as the root of a one-task tree on a real role: the growing alert
// circle, the fixed one, target choice by camp and query order, combat rate limiting, area and
// player distances, hand-prop states, the interval variable, seeing and distance tests.
#include <gtest/gtest.h>

#include <vector>

#include "game/ai/AiTest.h"
#include "game/data/PropCfg.h"
#include "game/props/BaseProp.h"
#include "game/props/PropManager.h"
#include "game/props/RolePropComponent.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"

namespace ot::test {
namespace {

// Checks condition tasks by the status they return and the variables they write. Each role under
// test is made without a tree and gets a one-task tree through Think, so it judges the scene
// without walking; the tests then move, kill or equip roles, step, and read Answer. The search
// tests share the variable Target: kTargetVar declares it, kFindFoes binds the task's result to
// it, and Found reads it back. The constants pick role rows whose alert ranges and hand prop the
// expected numbers depend on.
constexpr int kZombie = 2;     // alert range 6
constexpr int kOldMan = 3;     // a pistol in hand
constexpr int kBigZombie = 4;  // alert range 0

// Bare pairs without braces, so that OneTask can splice them in and a test can append further
// inputs after a leading comma. The tree must also declare Target, as kTargetVar does.
const char* const kFindFoes =
    R"("ObjectLayerMask": ["Role"], "TargetTypes": ["Player", "Member"], "ReturnObject": {"var": "Target"})";
const char* const kTargetVar = R"({"name": "Target", "kind": "SharedRoleObject"})";

class ConditionTaskTest : public AiTest {
protected:
    void SetUp() override {
        AiTest::SetUp();
        World();
    }
    // Null when the search stored nobody. Works only on a role whose tree declares Target.
    Role* Found(Role& r) { return RunnerOf(r).GetVariable<Ref<Role>>("Target").get(); }
    // The damage is meant to exceed any health in these tests. The role's object can still be in
    // the scene on the next step, which lets a test check that corpses are skipped.
    void Kill(Role& r) {
        PropCfg lethal;
        lethal.Damage = 10000;
        r.BeHit(nullptr, lethal);
    }
};

TEST_F(ConditionTaskTest, the_zombies_alert_circle_grows_while_it_finds_nobody_and_keeps_its_size) {
    AIAgent& zombie = MakeRole(kZombie, ECampType::Enemy, {0, 0, 0});
    // The role's own range of 6 is the starting size, not CheckRadius: growing from 3 would give
    // only 7 after 4 s.
    Think(zombie, OneTask("IsTargetInRange", std::string(kFindFoes) + R"(, "CheckRadius": 3, "IncreaseRadiusRate": 1)",
                          kTargetVar));
    RunFor(4.0f);
    EXPECT_EQ(Answer(zombie), TaskStatus::Failure);
    EXPECT_NEAR(zombie.DynamicAlertRange, 10.0f, 0.05f) << "6 + 4 s at 1 a second";
    EXPECT_EQ(Found(zombie), nullptr);

    // At 9 the survivor is outside the original 6 but inside the grown 10, so finding it proves
    // that the grown range is the one searched.
    AIAgent& survivor = MakeRole(kOldMan, ECampType::Member, {9.0f, 0, 0});
    Step();
    EXPECT_EQ(Answer(zombie), TaskStatus::Success);
    EXPECT_EQ(Found(zombie), &survivor);
    const float range = zombie.DynamicAlertRange;
    RunFor(1.0f);
    EXPECT_FLOAT_EQ(zombie.DynamicAlertRange, range) << "finding someone stops the growth, undoing nothing";
}

TEST_F(ConditionTaskTest, a_role_without_alert_range_searches_its_check_radius_and_never_grows) {
    AIAgent& big = MakeRole(kBigZombie, ECampType::Enemy, {0, 0, 0});
    Think(big, OneTask("IsTargetInRange", std::string(kFindFoes) + R"(, "CheckRadius": 8, "IncreaseRadiusRate": 5)",
                       kTargetVar));
    AIAgent& survivor = MakeRole(kOldMan, ECampType::Member, {0, 0, 8.6f});  // its box front at 8.3
    // If this role's circle grew, it would reach 8 + 2 * 5 = 18 by now and the survivor would be
    // found.
    RunFor(2.0f);
    EXPECT_EQ(Answer(big), TaskStatus::Failure);
    EXPECT_EQ(big.DynamicAlertRange, 0.0f);
    // The box reaches 0.3 towards the searcher, so its front is now at 7.9, inside 8, while the
    // centre at 8.2 is still outside. The search therefore measures to the collider, not to the
    // role's position.
    survivor.transform().SetPosition({0, 0, 8.2f});
    Step();
    EXPECT_EQ(Answer(big), TaskStatus::Success);
}

TEST_F(ConditionTaskTest, the_first_role_the_query_lists_wins_and_only_living_roles_of_the_camps_count) {
    AIAgent& zombie = MakeRole(kZombie, ECampType::Enemy, {0, 0, 0});
    Think(zombie, OneTask("IsTargetInRange", std::string(kFindFoes) + R"(, "CheckRadius": 6)", kTargetVar));
    AIAgent& nearer = MakeRole(kOldMan, ECampType::Member, {3.0f, 0, 0});
    AIAgent& wide = MakeRole(kOldMan, ECampType::Member, {-4.0f, 0, 0});
    // The centre is 4 away against 3 for the other survivor, but this box is 3 wide and starts at
    // 2.5, which separates query order from centre distance.
    wide.gameObject().AddComponent<BoxCollider>().SetSize({3, 2, 3});  // its surface is nearer
    MakeRole(kZombie, ECampType::Enemy, {0, 0, 1.5f});                 // a fellow zombie is no target
    Step();
    EXPECT_EQ(Found(zombie), &wide) << "query order, not the nearer centre";

    Kill(wide);
    Step();
    EXPECT_EQ(Found(zombie), &nearer) << "a corpse is passed over";
    Kill(nearer);
    Step();
    EXPECT_EQ(Answer(zombie), TaskStatus::Failure);
    EXPECT_EQ(Found(zombie), nullptr) << "cleared when nobody qualifies";
}

TEST_F(ConditionTaskTest, a_camp_list_bound_to_a_variable_is_read_on_every_tick) {
    AIAgent& survivor = MakeRole(kOldMan, ECampType::Member, {0, 0, 3});
    AIAgent& zombie = MakeRole(kZombie, ECampType::Enemy, {0, 0, 0});
    // Camps starts with Player alone, so the survivor 3 away is in range but of the wrong camp,
    // and the first answer is a failure.
    Think(
        zombie,
        OneTask("IsTargetInRange",
                R"("ObjectLayerMask": ["Role"], "TargetTypes": {"var": "Camps"}, "ReturnObject": {"var": "Target"})",
                std::string(kTargetVar) + R"(, {"name": "Camps", "kind": "SharedCampTypeList", "value": ["Player"]})"));
    Step();
    EXPECT_EQ(Answer(zombie), TaskStatus::Failure) << "no player about";
    // Changed while the tree is already running, so a list copied at start would still miss the
    // survivor. The value's type has to match the variable's declared kind.
    RunnerOf(zombie).SetVariable("Camps", std::vector<ECampType>{ECampType::Player, ECampType::Member});
    Step();
    EXPECT_EQ(Found(zombie), &survivor);
}

TEST_F(ConditionTaskTest, a_camp_list_of_members_only_makes_a_zombie_ignore_the_player) {
    // The player stands nearer than the survivor, so only the camp filter can make the survivor
    // the result.
    MakePlayer({0, 0, 2});
    AIAgent& survivor = MakeRole(kOldMan, ECampType::Member, {0, 0, 5});
    AIAgent& zombie = MakeRole(kZombie, ECampType::Enemy, {0, 0, 0});
    Think(zombie,
          OneTask("IsInAlertRange",
                  R"("ObjectLayerMask": ["Role"], "TargetTypes": ["Member"], "ReturnObject": {"var": "Target"})",
                  kTargetVar));
    Step();
    EXPECT_EQ(Found(zombie), &survivor);
    // Allowing for the 0.3 of its box, the front is at 6.2, still outside 6.
    survivor.transform().SetPosition({0, 0, 6.5f});  // beyond the row's 6 m
    Step();
    EXPECT_EQ(Answer(zombie), TaskStatus::Failure);
    EXPECT_EQ(Log::CountContaining("role alert range < 1"), 0u);
}

TEST_F(ConditionTaskTest, the_fixed_alert_circle_warns_about_a_range_below_one_on_every_tick) {
    AIAgent& big = MakeRole(kBigZombie, ECampType::Enemy, {0, 0, 0});
    Think(big, OneTask("IsInAlertRange", kFindFoes, kTargetVar));
    // Three ticks must give three warnings: this message is repeated, not limited to once per
    // task.
    Step(3);
    EXPECT_EQ(Answer(big), TaskStatus::Failure);
    EXPECT_EQ(Log::CountContaining("role alert range < 1"), 3u);
}

TEST_F(ConditionTaskTest, being_under_attack_answers_at_most_once_per_duration) {
    AIAgent& zombie = MakeRole(kZombie, ECampType::Enemy, {0, 0, 0});
    Think(zombie, OneTask("IsInCombatState", R"("PreUnderAttackTime": {"var": "pre"}, "UnderAttackDuration": 3)",
                          R"({"name": "pre", "kind": "SharedFloat"})"));
    zombie.UnderAttackSign = true;
    std::vector<float> successes;
    for (int f = 0; f < 60 * 10; ++f) {
        Step();
        // The task stores the time of its success in pre, so a value equal to the current time
        // marks a success given on this very tick rather than an earlier one still being reported.
        if (RunnerOf(zombie).lastResult() == TaskStatus::Success &&
            RunnerOf(zombie).GetVariable<float>("pre") == Time::time()) {
            if (successes.empty() || successes.back() != Time::time()) successes.push_back(Time::time());
        }
    }
    // Ten seconds of steps leave room for three answers 3 s apart, enough to check at least two
    // gaps.
    ASSERT_GE(successes.size(), 3u);
    for (std::size_t i = 1; i < successes.size(); ++i) {
        EXPECT_GE(successes[i] - successes[i - 1], 3.0f);
        // An answer can come only on a tick, so a gap may overrun by up to one frame; the extra
        // half frame absorbs rounding. The limit is 3 + 1.5 / 60 = 3.025 s.
        EXPECT_LT(successes[i] - successes[i - 1], 3.0f + 1.5f / 60.0f);
    }
    zombie.UnderAttackSign = false;
    // Longer than the duration of 3 s, so the limiter has run out and only the cleared sign can
    // explain the failure.
    RunFor(3.5f);
    EXPECT_EQ(Answer(zombie), TaskStatus::Failure) << "not under attack";
}

TEST_F(ConditionTaskTest, distances_to_the_area_centre_and_to_the_player_have_their_own_limits) {
    Player& player = MakePlayer({-20, 0, 0});
    AIAgent& boss = MakeRole(kBigZombie, ECampType::Enemy, {0, 0, 0});
    Think(boss, OneTask("IsOutOfArea", R"("MaxLeaveDist": 10, "ActiveAreaCenter": [0, 0, 0])"));
    AIAgent& member = MakeRole(kOldMan, ECampType::Member, {-20, 0, 5});
    Think(member, OneTask("OutOfPlayer", R"("Player": {"var": "PlayerObj"}, "MaxDistance": 5)",
                          R"({"name": "PlayerObj", "kind": "SharedRoleObject"})"));
    // The two limits treat equality differently: exactly 10 from the area centre is still inside,
    // while exactly 5 from the player already counts as out. The point (6, 0, 8) is sqrt(36 + 64)
    // = 10 away, which shows a straight-line distance rather than a sum of the axes.
    struct Case {
        Role* role;
        Vec3 at;
        TaskStatus answer;
    } cases[] = {
        {&boss, {0, 0, 10}, TaskStatus::Failure},        {&boss, {0, 0, 10.01f}, TaskStatus::Success},
        {&boss, {6, 0, 8}, TaskStatus::Failure},         {&member, {-20, 0, 5}, TaskStatus::Success},
        {&member, {-20, 0, 4.99f}, TaskStatus::Failure},
    };
    for (const Case& c : cases) {
        c.role->transform().SetPosition(c.at);
        Step();
        EXPECT_EQ(Answer(*c.role), c.answer) << c.role->gameObject().name() << " at " << c.at.x << "," << c.at.z;
    }
    EXPECT_EQ(RunnerOf(member).GetVariable<Ref<Role>>("PlayerObj").get(), &player)
        << "filled in with the scene's player";
}

TEST_F(ConditionTaskTest, without_a_player_in_the_scene_the_player_distance_fails) {
    AIAgent& member = MakeRole(kOldMan, ECampType::Member, {-20, 0, 5});
    // With a limit of 0 any distance at all would succeed, so the failure can come only from the
    // missing player.
    Think(member, OneTask("OutOfPlayer", R"("MaxDistance": 0)"));
    Step();
    EXPECT_EQ(Answer(member), TaskStatus::Failure);
}

TEST_F(ConditionTaskTest, hand_prop_tasks_tell_a_cooling_prop_from_a_continuous_one) {
    AIAgent& shooter = MakeRole(kOldMan, ECampType::Member, {0, 0, 0});  // pistol, 1.5 s cooldown
    AIAgent& watcher = MakeRole(kOldMan, ECampType::Member, {3, 0, 0});
    Think(shooter, OneTask("IsHandPropInCoolDown", ""));
    Think(watcher, OneTask("IsHandPropNoCD", ""));
    RunFor(1.6f);  // past the cooldown of a new object
    EXPECT_EQ(Answer(shooter), TaskStatus::Failure) << "ready";
    ASSERT_TRUE(shooter.UseProp());
    Step();
    EXPECT_EQ(Answer(shooter), TaskStatus::Success) << "cooling";
    // Together with the step above this passes the 1.5 s cooldown counted from the shot.
    RunFor(1.5f);
    EXPECT_EQ(Answer(shooter), TaskStatus::Failure) << "ready again";
    EXPECT_EQ(Answer(watcher), TaskStatus::Failure) << "a pistol has a cooldown";

    constexpr int kLaser = 9;
    // Both roles switch to the same prop, so the two tasks are compared on equal terms. ChangeProp
    // is checked because the answers below mean nothing if the pistol is still in hand.
    for (Role* r : {static_cast<Role*>(&shooter), static_cast<Role*>(&watcher)}) {
        r->PropComp->TakeProp(logic_->PropMng()->SpawnProp(kLaser, r->transform().position(), 5), false);
        ASSERT_NE(r->PropComp->ChangeProp(kLaser), nullptr);
    }
    ASSERT_TRUE(shooter.UseProp());
    Step();
    EXPECT_TRUE(shooter.PropComp->CurHandProp()->IsUsing());
    EXPECT_EQ(Answer(shooter), TaskStatus::Failure) << "no cooldown, even in use";
    EXPECT_EQ(Answer(watcher), TaskStatus::Success);

    // With empty hands both tasks fail, so neither is simply the negation of the other.
    shooter.PropComp->ClearHandProp();
    watcher.PropComp->ClearHandProp();
    Step();
    EXPECT_EQ(Answer(shooter), TaskStatus::Failure);
    EXPECT_EQ(Answer(watcher), TaskStatus::Failure);
}

TEST_F(ConditionTaskTest, the_interval_reads_the_trees_last_request_time_and_fails_without_it) {
    AIAgent& a = MakeRole(kZombie, ECampType::Enemy, {0, 0, 0});
    Think(a, OneTask("IsInInterval", R"("interval": 2)", R"({"name": "lastRequestTime", "kind": "SharedFloat"})"));
    // The variable has no declared value and nothing has written it yet. After 1.0 s the interval
    // of 2 has not passed; after 2.1 s in total it has.
    RunFor(1.0f);
    EXPECT_EQ(Answer(a), TaskStatus::Failure);
    RunFor(1.1f);
    EXPECT_EQ(Answer(a), TaskStatus::Success);
    RunnerOf(a).SetVariable("lastRequestTime", Time::time());
    Step();
    EXPECT_EQ(Answer(a), TaskStatus::Failure) << "the task never writes it; the tree does";

    AIAgent& b = MakeRole(kZombie, ECampType::Enemy, {3, 0, 0});
    // An interval of 0 would be met at once if the variable existed, so the failure comes from its
    // absence. Three ticks log the message just once, unlike the alert range warning.
    Think(b, OneTask("IsInInterval", R"("interval": 0)"));
    Step(3);
    EXPECT_EQ(Answer(b), TaskStatus::Failure);
    EXPECT_EQ(Log::CountContaining("has no float variable 'lastRequestTime'"), 1u);
}

TEST_F(ConditionTaskTest, seeing_by_tag_or_by_object_writes_what_was_seen) {
    Player& player = MakePlayer({0, 0, 10});
    AIAgent& zombie = MakeRole(kZombie, ECampType::Enemy, {0, 0, 0});
    // The offset raises the sight line's start 1 above the role's position. No angle or distance
    // is given, so the task's defaults apply.
    Think(zombie,
          OneTask("BHCanSeeObject", R"("targetTag": "Player", "offset": [0, 1, 0], "returnedObject": {"var": "Seen"})",
                  R"({"name": "Seen", "kind": "SharedGameObject"})"));
    Step();
    EXPECT_EQ(Answer(zombie), TaskStatus::Success);
    EXPECT_EQ(RunnerOf(zombie).GetVariable<Ref<GameObject>>("Seen").get(), &player.gameObject());
    // The role still faces +z, so the player is now directly behind it at the same distance as
    // before; only the direction changed. The failure also empties Seen.
    player.transform().SetPosition({0, 0, -10});
    Step();
    EXPECT_EQ(Answer(zombie), TaskStatus::Failure) << "behind it";
    EXPECT_EQ(RunnerOf(zombie).GetVariable<Ref<GameObject>>("Seen").get(), nullptr);

    AIAgent& other = MakeRole(kZombie, ECampType::Enemy, {5, 0, 0});
    Think(other, OneTask("BHCanSeeObject", R"("targetObject": {"var": "Who"}, "offset": [0, 1, 0])",
                         R"({"name": "Who", "kind": "SharedGameObject"})"));
    // Set after Think, because the variable belongs to the tree that Think attaches.
    RunnerOf(other).SetVariable("Who", &player.gameObject());
    // Straight ahead of the second zombie, which shares x = 5, so the object is in view without
    // any tag being given.
    player.transform().SetPosition({5, 0, 8});
    Step();
    EXPECT_EQ(Answer(other), TaskStatus::Success);
}

TEST_F(ConditionTaskTest, within_distance_takes_the_first_candidate_inside_and_can_ask_for_a_clear_line) {
    AIAgent& zombie = MakeRole(kZombie, ECampType::Enemy, {0, 0, 0});
    // Both offsets lift the tested line to a height of 1, clear of the ground and well below the
    // top of the 3 high wall added later.
    Think(
        zombie,
        OneTask(
            "WithinDistance",
            R"("objectLayerMask": ["Role"], "magnitude": 5, "returnedObject": {"var": "Near"}, "lineOfSight": true, "offset": [0, 1, 0], "targetOffset": [0, 1, 0])",
            R"({"name": "Near", "kind": "SharedGameObject"})"));
    AIAgent& survivor = MakeRole(kOldMan, ECampType::Member, {0, 0, 3});
    Step();
    EXPECT_EQ(Answer(zombie), TaskStatus::Success);
    EXPECT_EQ(RunnerOf(zombie).GetVariable<Ref<GameObject>>("Near").get(), &survivor.gameObject());

    // Spans z 1.35 to 1.65, between the zombie at 0 and the survivor at 3. The distance is
    // unchanged, so only the line of sight can fail. Unlike BHCanSeeObject, this task keeps its
    // last result on failure.
    Wall("wall", {0, 0, 1.5f}, {3, 3, 0.3f});
    Step();
    EXPECT_EQ(Answer(zombie), TaskStatus::Failure) << "the wall cuts the line";
    EXPECT_EQ(RunnerOf(zombie).GetVariable<Ref<GameObject>>("Near").get(), &survivor.gameObject()) << "left as it was";

    Player& player = MakePlayer({4, 0, -4});
    AIAgent& ninja = MakeRole(kZombie, ECampType::Enemy, {0, 0, -2});
    // Searches by tag and without a sight check. The player is sqrt(16 + 4), about 4.47, away and
    // so inside 5; the later move puts it 6 away.
    Think(ninja, OneTask("WithinDistance", R"("targetTag": "Player", "magnitude": 5)"));
    Step();
    EXPECT_EQ(Answer(ninja), TaskStatus::Success);
    player.transform().SetPosition({6, 0, -2});
    Step();
    EXPECT_EQ(Answer(ninja), TaskStatus::Failure);
}

}  // namespace
}  // namespace ot::test
