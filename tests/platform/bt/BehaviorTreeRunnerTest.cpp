// The runner: its flags, pausing and resuming, restarting, variables (built-in kinds and kinds a
// game adds), tree assets, and the standard leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "BtTestSupport.h"
#include "platform/anim/Animator.h"
#include "platform/bt/VariableKindRegistry.h"

namespace ot {
/// A game-side enum, as the game's camps will be.
enum class TestCamp { Unset = 0, Player = 1, Member = 2, Enemy = 3 };
// Ties the enum's values to the names used in tree files, so that "value": "Enemy" in a variable
// declaration becomes TestCamp::Enemy. A value added to the enum needs an entry here before a tree
// can name it.
template <>
struct EnumNames<TestCamp> {
    static constexpr std::pair<const char*, TestCamp> kNames[] = {{"Unset", TestCamp::Unset},
                                                                  {"Player", TestCamp::Player},
                                                                  {"Member", TestCamp::Member},
                                                                  {"Enemy", TestCamp::Enemy}};
};
}  // namespace ot

namespace ot::test {
namespace {

using Hooks = std::vector<std::string>;

// Counts whole entries, not substrings: "start after" is counted only when hook and task name both
// match exactly.
int Count(const Hooks& h, const std::string& what) {
    return static_cast<int>(std::count(h.begin(), h.end(), what));
}

// The three kinds a game adds, each in a couple of lines.
class Badge : public Behaviour {
public:
    TestCamp camp = TestCamp::Unset;
};
// Holds a Ref rather than a bare pointer, so the variable can be tested for a missing object after
// its target has gone.
class SharedBadgeObject : public SharedVariable<Ref<Badge>> {
public:
    using SharedVariable::SharedVariable;
};
class SharedCamp : public SharedVariable<TestCamp> {
public:
    using SharedVariable::SharedVariable;
};
class SharedCampList : public SharedVariable<std::vector<TestCamp>> {
public:
    using SharedVariable::SharedVariable;
    // An empty list contains nothing, which the tests use to make FindBadge fail on demand.
    bool Contains(TestCamp c) const { return std::find(Value().begin(), Value().end(), c) != Value().end(); }
};

/// Finds the first badge whose camp is listed, like the game's range checks.
class FindBadge : public Conditional {
public:
    SharedCampList camps;
    SharedBadgeObject found;
    // These strings are the keys a tree file uses for the inputs. A key that isn't listed here is
    // rejected at load.
    static void Reflect(TaskBuilder& t) { t.Input("camps", &FindBadge::camps).Input("found", &FindBadge::found); }

protected:
    // Answers within one tick, never Running. On failure it writes null to `found`, because the
    // variable outlives the task and would otherwise still hold the target of an earlier success.
    TaskStatus OnUpdate() override {
        for (Badge* b : FindObjectsOfType<Badge>()) {
            if (camps.Contains(b->camp)) {
                found.SetValue(b);
                return TaskStatus::Success;
            }
        }
        found.SetValue(nullptr);
        return TaskStatus::Failure;
    }
};

/// Restarts or stops its own runner from inside the tick.
class Meddler : public Action {
public:
    // The default applies when a node leaves the input out, so {"type": "Meddler"} restarts and
    // only "restart": false stops the runner.
    SharedBool restart = true;
    static void Reflect(TaskBuilder& t) { t.Input("restart", &Meddler::restart); }

protected:
    // Asks its runner for a restart or a stop and then still returns Running. The task therefore
    // hasn't finished by itself, and an "end" in the log can only come from the runner carrying
    // out the request.
    TaskStatus OnUpdate() override {
        Record(*this, "meddle");
        if (restart.Value()) {
            runner().Restart();
        } else {
            runner().SetEnabled(false);
        }
        return TaskStatus::Running;
    }
    void OnEnd() override { Record(*this, "end"); }
};

/// Game code with a bug.
class Thrower : public Action {
protected:
    // The exception leaves the task's update unhandled, so the runner has to catch it to keep the
    // frame going.
    TaskStatus OnUpdate() override { throw std::runtime_error("index out of range"); }
};

// Extends the shared fixture with the kinds and tasks defined above, under the names the inline
// trees use.
class BehaviorTreeRunnerTest : public BtTest {
protected:
    // The base call comes first and brings in the shared tasks such as Probe; leaving it out would
    // make most trees here fail to load. The registered strings are what "kind" and "type" are
    // matched against.
    void RegisterTypes() override {
        BtTest::RegisterTypes();
        VariableKindRegistry::Register<SharedBadgeObject>("SharedBadgeObject");
        VariableKindRegistry::Register<SharedCamp>("SharedCamp");
        VariableKindRegistry::Register<SharedCampList>("SharedCampList");
        TaskRegistry::Register<FindBadge>("FindBadge");
        TaskRegistry::Register<Meddler>("Meddler");
        TaskRegistry::Register<Thrower>("Thrower");
    }
    // With 1000 running updates, far more than any test steps through, "walk" never finishes by
    // itself. Any end that is recorded was therefore caused by the runner.
    static constexpr const char* kLongTask = R"({"root": {"type": "Sequence", "children": [
        {"type": "Probe", "name": "walk", "runFor": 1000}]}})";
};

TEST_F(BehaviorTreeRunnerTest, pausing_keeps_the_running_task_and_resuming_carries_on) {
    BehaviorTreeRunner* r = Run(kLongTask);
    r->pauseWhenDisabled = true;
    Step(3);
    // Take hands over the hooks recorded so far and empties the record, so the next expectation
    // sees only what happens after this line.
    Take();
    r->SetEnabled(false);
    EXPECT_TRUE(r->isPaused());
    Step(5);
    EXPECT_EQ(Take(), (Hooks{"pause walk"}));
    r->SetEnabled(true);
    Step(2);
    EXPECT_EQ(Take(), (Hooks{"resume walk", "update walk", "update walk"}));  // no new start

    // A wait does not count the time spent paused.
    BehaviorTreeRunner* w = Run(R"({"root": {"type": "Sequence", "children": [
        {"type": "Wait", "waitTime": 1}, {"type": "Probe", "name": "after"}]}})");
    // The wait is 1 s. It runs 0.5 s, is paused for 3 s, then runs 0.45 s, making 0.95 s and still
    // waiting. Another 0.1 s makes 1.05 s, and the next task starts. If paused time counted,
    // "after" would already have started at the first check.
    w->pauseWhenDisabled = true;
    RunFor(0.5f);
    w->SetEnabled(false);
    RunFor(3.0f);
    w->SetEnabled(true);
    RunFor(0.45f);
    EXPECT_EQ(Count(Take(), "start after"), 0);
    RunFor(0.1f);
    EXPECT_EQ(Count(Take(), "start after"), 1);
}

TEST_F(BehaviorTreeRunnerTest, disabling_without_pause_stops_and_enabling_starts_afresh) {
    BehaviorTreeRunner* r = Run(kLongTask);
    Step(2);
    Take();
    r->SetEnabled(false);
    // Both hooks are there before any further Step: a stop takes effect inside SetEnabled, not at
    // the next tick. The later enable gives a new "start walk", where a paused tree would give
    // "resume walk".
    EXPECT_EQ(Take(), (Hooks{"end walk", "complete walk"}));
    EXPECT_FALSE(r->isRunning());
    Step(2);
    r->SetEnabled(true);
    Step();
    EXPECT_EQ(Take(), (Hooks{"start walk", "update walk"}));

    // Without startWhenEnabled, enabling does nothing until EnableBehavior.
    r->startWhenEnabled = false;
    // Disabling ends the running tree and records its hooks. The Take after the enable removes
    // them, so the empty check covers only the two steps that follow.
    r->SetEnabled(false);
    r->SetEnabled(true);
    Take();
    Step(2);
    EXPECT_TRUE(Take().empty());
    r->EnableBehavior();
    Step();
    EXPECT_EQ(Take(), (Hooks{"start walk", "update walk"}));

    // Destroying a running tree ends its task at the end of the frame; it did not complete.
    Destroy(&r->gameObject());
    Step();
    EXPECT_EQ(Take(), (Hooks{"update walk", "end walk"}));
}

TEST_F(BehaviorTreeRunnerTest, the_game_flow_of_an_ai_role_disabled_start_then_knock_back_then_death) {
    // Added disabled with start-when-enabled off; the game turns the flag on and enables it.
    GameObject& npc = Make("zombie");
    auto& r = npc.AddComponent<BehaviorTreeRunner>();
    // Disabled before it has a tree, so SetTree can create the tasks, seen as "awake walk", but
    // starts none of them.
    r.SetEnabled(false);
    r.restartWhenComplete = true;
    r.pauseWhenDisabled = true;
    r.startWhenEnabled = false;
    r.SetTree(BehaviorTree::LoadText(kLongTask, "inline.json"));
    Step(2);
    EXPECT_EQ(Take(), (Hooks{"awake walk"}));
    r.startWhenEnabled = true;
    r.SetEnabled(true);
    Step();
    EXPECT_EQ(Take(), (Hooks{"start walk", "update walk"}));
    r.SetEnabled(false);  // knocked back
    Step(3);
    r.SetEnabled(true);  // came to rest
    Step();
    EXPECT_EQ(Take(), (Hooks{"pause walk", "resume walk", "update walk"}));
    // The delayed destroy lands while the tree is paused. The task still gets its "end", with no
    // "resume" before it, so cleanup in OnEnd also runs for a tree that was never woken again.
    r.SetEnabled(false);  // dead: paused for good, then gone
    Destroy(&npc, 0.5f);
    RunFor(1.0f);
    EXPECT_EQ(Take(), (Hooks{"pause walk", "end walk"}));
}

TEST_F(BehaviorTreeRunnerTest, a_completed_tree_restarts_at_the_next_tick_when_asked) {
    // "runFor": 1 means one running update and then a finishing one, so a run takes two ticks and
    // six steps make three runs. Tasks are awakened once for the tree, not once for each run.
    BehaviorTreeRunner* r = Run(R"({"root": {"type": "Probe", "name": "once", "runFor": 1}})", true);
    Step(6);
    const Hooks h = Take();
    EXPECT_EQ(Count(h, "awake once"), 1);
    EXPECT_EQ(Count(h, "start once"), 3);
    EXPECT_EQ(Count(h, "complete once"), 3);
    EXPECT_EQ(r->completions(), 3u);
    EXPECT_TRUE(r->isRunning());
    // Removes the first runner, which would go on restarting and mix its hooks with those of the
    // next one. The Take after the step drops its last entries.
    Destroy(&r->gameObject());
    Step();
    Take();

    // Restarting or stopping from inside a tick waits for the tick to end.
    const BehaviorTreeRunner* m = Run(R"({"root": {"type": "Sequence", "children": [{"type": "Meddler"}]}})");
    Step(2);
    // Each tick records one update and then the end caused by the restart, and the next tick
    // starts again. If the restart ran at once, inside OnUpdate, the tree would be torn down
    // beneath the task still executing.
    EXPECT_EQ(Take(), (Hooks{"meddle Meddler", "end Meddler", "meddle Meddler", "end Meddler"}));
    Destroy(&m->gameObject());
    Step();
    Take();
    BehaviorTreeRunner* s = Run(R"({"root": {"type": "Meddler", "restart": false}})");
    // Makes the disable a stop instead of a pause, so the task ends in the first tick and the
    // second step records nothing.
    s->pauseWhenDisabled = false;
    Step(2);
    EXPECT_EQ(Take(), (Hooks{"meddle Meddler", "end Meddler"}));
    EXPECT_FALSE(s->isRunning());
}

TEST_F(BehaviorTreeRunnerTest, a_task_that_throws_stops_its_tree_and_the_frame_goes_on) {
    // Restart-when-complete is on, yet three steps log the exception just once: a tree that threw
    // stays stopped rather than throwing again each frame.
    BehaviorTreeRunner* bad = Run(R"({"root": {"type": "Sequence", "children": [{"type": "Thrower"}]}})", true);
    BehaviorTreeRunner* good = Run(kLongTask);
    Step(3);
    EXPECT_FALSE(bad->isRunning());
    EXPECT_TRUE(good->isRunning());
    EXPECT_EQ(Log::CountContaining("index out of range"), 1u);
    EXPECT_TRUE(Log::Contains("tree 'inline.json' on 'npc' threw", LogLevel::Error));
}

TEST_F(BehaviorTreeRunnerTest, variables_are_shared_by_the_tasks_of_one_runner_and_kept_apart_between_runners) {
    // Traced for one runner: "a" and "b" each add one to `hits`, taking it from 10 to 12. "mine"
    // has the constant 100, which belongs to that task alone and leaves `hits` untouched. The
    // final comparison, 12 >= 12, then succeeds and with it the whole sequence.
    const char* tree = R"({
        "variables": [{"name": "hits", "kind": "SharedInt", "value": 10},
                      {"name": "lastRequestTime", "kind": "SharedFloat", "value": 1.5}],
        "root": {"type": "Sequence", "children": [
          {"type": "Probe", "name": "a", "counter": {"var": "hits"}},
          {"type": "Probe", "name": "b", "counter": {"var": "hits"}},
          {"type": "Probe", "name": "mine", "counter": 100},
          {"type": "SetSharedFloat", "variable": {"var": "lastRequestTime"}, "value": 4},
          {"type": "CompareSharedInt", "variable": {"var": "hits"}, "operation": "GreaterThanOrEqualTo", "compareTo": 12}]}})";
    BehaviorTreeRunner* one = Run(tree);
    BehaviorTreeRunner* two = Run(tree);
    EXPECT_FLOAT_EQ(one->GetVariable<float>("lastRequestTime"), 1.5f);
    Step();
    EXPECT_EQ(one->GetVariable<int>("hits"), 12);
    EXPECT_FLOAT_EQ(one->GetVariable<float>("lastRequestTime"), 4.0f);
    EXPECT_EQ(one->lastResult(), TaskStatus::Success);
    EXPECT_EQ(two->GetVariable<int>("hits"), 12);  // its own copy, counted by its own tasks
    two->SetVariable("hits", 0);
    EXPECT_EQ(one->GetVariable<int>("hits"), 12);
    ASSERT_NE(one->FindVariable<int>("hits"), nullptr);
    EXPECT_EQ(one->FindVariable<float>("hits"), nullptr);  // wrong type: none, and quiet
    EXPECT_TRUE(one->HasVariable("lastRequestTime"));
    EXPECT_FALSE(one->HasVariable("PlayerObj"));

    Log::Reset();
    // A refused write returns false, logs an error and leaves the old value, which is checked as
    // 12 at the end. Reading an unknown name gives the type's zero value instead.
    EXPECT_FALSE(one->SetVariable("hits", 2.5));  // a float into an int variable
    EXPECT_TRUE(Log::Contains("declares it as SharedInt, not SharedFloat", LogLevel::Error));
    EXPECT_FALSE(one->SetVariable("nothing", 1));
    EXPECT_TRUE(Log::Contains("'nothing'", LogLevel::Error));
    EXPECT_EQ(one->GetVariable<float>("nothing"), 0.0f);
    EXPECT_EQ(one->GetVariable<int>("hits"), 12);
}

TEST_F(BehaviorTreeRunnerTest, a_game_adds_kinds_for_a_component_an_enum_and_a_list_of_enums) {
    // Restarting is on and FindBadge finishes in one tick, so every Step searches again with the
    // current variables. `side` is used by no task; it is there to check that a single enum value
    // is read from its name.
    BehaviorTreeRunner* r = Run(R"({
        "variables": [{"name": "camps", "kind": "SharedCampList", "value": ["Member", "Player"]},
                      {"name": "side", "kind": "SharedCamp", "value": "Enemy"},
                      {"name": "target", "kind": "SharedBadgeObject"}],
        "root": {"type": "FindBadge", "camps": {"var": "camps"}, "found": {"var": "target"}}})",
                                true);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetVariable<TestCamp>("side"), TestCamp::Enemy);
    Badge& zombie = Make("zombie").AddComponent<Badge>();
    zombie.camp = TestCamp::Enemy;
    Step();
    // The only badge is an Enemy, and the list holds Member and Player.
    EXPECT_EQ(r->lastResult(), TaskStatus::Failure);
    Badge& survivor = Make("survivor").AddComponent<Badge>();
    survivor.camp = TestCamp::Member;
    Step();
    EXPECT_EQ(r->lastResult(), TaskStatus::Success);
    EXPECT_EQ(r->GetVariable<Ref<Badge>>("target").get(), &survivor);
    // The game writes an object into the tree by name; a plain pointer is kept as a checked reference.
    EXPECT_TRUE(r->SetVariable("target", &zombie));
    // The next search overwrites the hand-written target: the zombie's camp isn't listed, so the
    // survivor is found again and the reference to the destroyed object is replaced.
    Destroy(&zombie.gameObject());
    Step();
    EXPECT_EQ(r->GetVariable<Ref<Badge>>("target").get(), &survivor);
    // With no camps listed, no badge can match, so FindBadge fails and clears the target it found
    // before.
    r->SetVariable("camps", std::vector<TestCamp>{});
    Step();
    EXPECT_FALSE(r->GetVariable<Ref<Badge>>("target"));
}

TEST_F(BehaviorTreeRunnerTest, a_runner_from_a_template_plays_its_tree_asset_and_sets_animator_parameters) {
    GameObject* tpl = Resources::Load("Prefabs/AnimTest/guard");
    ASSERT_NE(tpl, nullptr);
    GameObject& guard = *Instantiate(*tpl);
    // A second instance of the same template, left alone, shows whether writes to the first one's
    // variables leak into the shared asset.
    GameObject& other = *Instantiate(*tpl);
    auto& r = *guard.GetComponent<BehaviorTreeRunner>();
    auto& a = *guard.GetComponent<Animator>();
    EXPECT_TRUE(r.restartWhenComplete);
    EXPECT_TRUE(r.pauseWhenDisabled);
    EXPECT_EQ(r.GetVariable<Vec3>("ActiveAreaCenter"), Vec3(1, 0, 2));
    EXPECT_TRUE(r.SetVariable("PlayerObj", &other));
    EXPECT_EQ(r.GetVariable<Ref<GameObject>>("PlayerObj").get(), &other);
    EXPECT_TRUE(r.SetVariable("ActiveAreaCenter", Vec3(4, 0, 5)));
    RunFor(1.0f);
    EXPECT_TRUE(a.GetCurrentStateInfo().IsName("Idle"));
    // One write drives the chain from variable to tree to animator. The guard's lastRequestTime
    // becomes 9, while the other instance keeps 1.5 and its original area centre.
    r.SetVariable("alert", true);
    Step(2);
    EXPECT_TRUE(a.GetCurrentStateInfo().IsName("Hit"));
    EXPECT_FLOAT_EQ(r.GetVariable<float>("lastRequestTime"), 9.0f);
    EXPECT_FLOAT_EQ(other.GetComponent<BehaviorTreeRunner>()->GetVariable<float>("lastRequestTime"), 1.5f);
    EXPECT_EQ(other.GetComponent<BehaviorTreeRunner>()->GetVariable<Vec3>("ActiveAreaCenter"), Vec3(1, 0, 2));
}

TEST_F(BehaviorTreeRunnerTest, animator_setters_fail_without_an_animator_or_parameter_and_log_writes_a_line) {
    BehaviorTreeRunner* r = Run(R"({"root": {"type": "Sequence", "children": [
        {"type": "Log", "text": "patrol begins"},
        {"type": "SetAnimatorBool", "paramName": "IsMove", "value": true}]}})");
    // The Log task must succeed for the sequence to reach the animator setter, which then fails
    // with a warning because nothing on this runner has an animator yet.
    Step();
    EXPECT_TRUE(Log::Contains("patrol begins", LogLevel::Info));
    EXPECT_TRUE(Log::Contains("no animator on 'npc'", LogLevel::Warning));
    EXPECT_EQ(r->lastResult(), TaskStatus::Failure);

    GameObject* tpl = Resources::Load("Prefabs/AnimTest/model");
    ASSERT_NE(tpl, nullptr);
    // The model becomes a child of the runner's object, so the setters have to find an animator
    // below it and not just on the object itself.
    GameObject& model = *Instantiate(*tpl, &r->transform());
    auto& a = *model.GetComponent<Animator>();
    // Gives a new tree to a runner whose first one has already finished; it starts at the next
    // step without being enabled again. The trigger is set and reset within one tick, before the
    // animator can act on it.
    r->SetTree(BehaviorTree::LoadText(R"({"root": {"type": "Sequence", "children": [
        {"type": "SetAnimatorBool", "paramName": "IsMove", "value": true},
        {"type": "SetAnimatorFloat", "paramName": "Speed", "value": 0.7},
        {"type": "SetAnimatorTrigger", "paramName": "Dead"},
        {"type": "ResetAnimatorTrigger", "paramName": "Dead"},
        {"type": "SetAnimatorTrigger", "paramName": "Nope"}]}})",
                                      "inline.json"));
    Step();
    EXPECT_TRUE(a.GetBool("IsMove"));
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 0.7f);
    EXPECT_EQ(r->lastResult(), TaskStatus::Failure);      // the last one names no parameter
    EXPECT_TRUE(a.GetCurrentStateInfo().IsName("Walk"));  // the reset trigger did not fire
}

}  // namespace
}  // namespace ot::test
