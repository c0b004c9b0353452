// Ticking trees: composites, decorators, Running carried over and conditional aborts.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "BtTestSupport.h"

namespace ot::test {
namespace {

using Hooks = std::vector<std::string>;

// Uses the shared fixture as it is. Most tests compare the exact list of recorded hooks, so the
// order of calls is checked along with the result.
class BehaviorTreeTest : public BtTest {};

TEST_F(BehaviorTreeTest, a_sequence_resumes_its_running_child_and_moves_on_in_order) {
    // "runFor": 2 gives two running updates and a third that succeeds, so "a" occupies three
    // ticks. "b" has no runFor and finishes on its first update.
    BehaviorTreeRunner* r = Run(R"({"root": {"type": "Sequence", "children": [
        {"type": "Probe", "name": "a", "runFor": 2}, {"type": "Probe", "name": "b"}]}})");
    ASSERT_NE(r, nullptr);
    // Both tasks are awakened when the runner gets its tree, before the first tick and whether or
    // not they are ever reached.
    EXPECT_EQ(Take(), (Hooks{"awake a", "awake b"}));
    Step();
    EXPECT_EQ(Take(), (Hooks{"start a", "update a"}));
    Step();
    EXPECT_EQ(Take(), (Hooks{"update a"}));  // carried over: no second start
    Step();
    // The sequence moves on within the tick in which "a" succeeds, so "b" starts without a frame's
    // delay. The complete hooks come last, once for each task, after the whole tree has finished.
    EXPECT_EQ(Take(), (Hooks{"update a", "end a", "start b", "update b", "end b", "complete a", "complete b"}));
    EXPECT_EQ(r->lastResult(), TaskStatus::Success);
    EXPECT_EQ(r->completions(), 1u);
    EXPECT_FALSE(r->isRunning());
    Step(3);
    EXPECT_TRUE(Take().empty());  // done, and not asked to restart
}

TEST_F(BehaviorTreeTest, a_selector_stops_at_the_first_success_and_fails_when_all_fail) {
    BehaviorTreeRunner* r = Run(R"({"root": {"type": "Selector", "children": [
        {"type": "Probe", "name": "no", "succeed": false},
        {"type": "Probe", "name": "yes", "runFor": 1},
        {"type": "Probe", "name": "never"}]}})");
    ASSERT_NE(r, nullptr);
    Take();
    // Both ticks are needed: in the first "no" fails and "yes" reports Running, in the second
    // "yes" succeeds. "never" stays unstarted throughout.
    Step(2);
    const Hooks h = Take();
    EXPECT_EQ(std::count(h.begin(), h.end(), "start never"), 0);
    EXPECT_EQ(std::count(h.begin(), h.end(), "update yes"), 2);
    EXPECT_EQ(r->lastResult(), TaskStatus::Success);

    BehaviorTreeRunner* all = Run(R"({"root": {"type": "Selector", "children": [
        {"type": "Probe", "succeed": false}, {"type": "Probe", "succeed": false}]}})");
    Step();
    EXPECT_EQ(all->lastResult(), TaskStatus::Failure);
}

TEST_F(BehaviorTreeTest, decorators_change_or_repeat_their_childs_answer) {
    // `childStarts` tells apart a child that is carried over from one that is run again: three
    // ticks on a running child make one start, three repeats make three.
    struct Case {
        const char* node;
        int ticks;
        TaskStatus result;  // Running: still running after `ticks`
        int childStarts;
    };
    // A repeating decorator runs its child at most once a tick, so "count": 3 with an instant
    // child needs three ticks and is still Running after two. A count of 0 succeeds without
    // starting the child. Failures count as repeats unless endOnFailure is set, so two failing
    // runs with "count": 2 end in Success.
    const Case cases[] = {
        {R"({"type": "Inverter", "child": {"type": "Probe"}})", 1, TaskStatus::Failure, 1},
        {R"({"type": "Inverter", "child": {"type": "Probe", "succeed": false, "runFor": 1}})", 2, TaskStatus::Success,
         1},
        {R"({"type": "Inverter", "child": {"type": "Probe", "runFor": 5}})", 3, TaskStatus::Running, 1},
        {R"({"type": "ReturnSuccess", "child": {"type": "Probe", "succeed": false}})", 1, TaskStatus::Success, 1},
        {R"({"type": "ReturnFailure", "child": {"type": "Probe"}})", 1, TaskStatus::Failure, 1},
        {R"({"type": "Repeater", "count": 3, "child": {"type": "Probe"}})", 3, TaskStatus::Success, 3},
        {R"({"type": "Repeater", "count": 3, "child": {"type": "Probe"}})", 2, TaskStatus::Running, 2},
        {R"({"type": "Repeater", "count": 0, "child": {"type": "Probe"}})", 1, TaskStatus::Success, 0},
        {R"({"type": "Repeater", "repeatForever": true, "child": {"type": "Probe"}})", 6, TaskStatus::Running, 6},
        {R"({"type": "Repeater", "count": 5, "endOnFailure": true, "child": {"type": "Probe", "succeed": false}})", 1,
         TaskStatus::Failure, 1},
        {R"({"type": "Repeater", "count": 2, "child": {"type": "Probe", "succeed": false}})", 2, TaskStatus::Success,
         2},
        {R"({"type": "UntilFailure", "child": {"type": "Probe"}})", 4, TaskStatus::Running, 4},
        {R"({"type": "UntilFailure", "child": {"type": "Probe", "succeed": false}})", 1, TaskStatus::Failure, 1},
        {R"({"type": "UntilSuccess", "child": {"type": "Probe", "succeed": false}})", 4, TaskStatus::Running, 4},
        {R"({"type": "UntilSuccess", "child": {"type": "Probe", "runFor": 1}})", 2, TaskStatus::Success, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        // Each row holds only the decorator node; this wraps it into a full document with that
        // node as its root.
        BehaviorTreeRunner* r = Run(std::string(R"({"root": )") + c.node + "}");
        ASSERT_NE(r, nullptr);
        Take();
        Step(c.ticks);
        const Hooks h = Take();
        EXPECT_EQ(std::count(h.begin(), h.end(), "start Probe"), c.childStarts);
        if (c.result == TaskStatus::Running) {
            EXPECT_TRUE(r->isRunning());
            EXPECT_EQ(r->completions(), 0u);
        } else {
            EXPECT_EQ(r->completions(), 1u);
            EXPECT_EQ(r->lastResult(), c.result);
        }
        // Each row makes its own runner. Without this one gone, a repeating child would go on
        // recording "start Probe" during the next row and spoil its count. The step lets the
        // deferred destruction happen.
        Destroy(&r->gameObject());
        Step();
    }
}

TEST_F(BehaviorTreeTest, a_parallel_runs_every_child_each_tick_and_fails_fast) {
    // "short" finishes in the second tick and "long" in the fourth, so the parallel succeeds only
    // after two more steps. A finished child isn't run again while the others go on.
    BehaviorTreeRunner* r = Run(R"({"root": {"type": "Parallel", "children": [
        {"type": "Probe", "name": "short", "runFor": 1}, {"type": "Probe", "name": "long", "runFor": 3}]}})");
    Take();
    Step(2);
    EXPECT_EQ(Take(), (Hooks{"start short", "update short", "start long", "update long", "update short", "end short",
                             "update long"}));
    Step(2);
    EXPECT_EQ(r->lastResult(), TaskStatus::Success);

    // "busy" comes first and is already running when "bad" fails in the same tick, so the parallel
    // has to end a child it has just started.
    BehaviorTreeRunner* f = Run(R"({"root": {"type": "Parallel", "children": [
        {"type": "Probe", "name": "busy", "runFor": 9}, {"type": "Probe", "name": "bad", "succeed": false}]}})");
    Take();
    Step();
    const Hooks h = Take();
    EXPECT_EQ(f->lastResult(), TaskStatus::Failure);
    EXPECT_EQ(std::count(h.begin(), h.end(), "end busy"), 1);  // aborted with OnEnd
}

TEST_F(BehaviorTreeTest, a_random_selector_tries_every_child_once_in_a_new_order_each_run) {
    // All four children fail at once, so a single tick goes through the whole selector, and
    // restarting gives a new run at each step.
    BehaviorTreeRunner* r = Run(R"({"root": {"type": "RandomSelector", "children": [
        {"type": "Probe", "name": "a", "succeed": false}, {"type": "Probe", "name": "b", "succeed": false},
        {"type": "Probe", "name": "c", "succeed": false}, {"type": "Probe", "name": "d", "succeed": false}]}})",
                                true);
    Take();
    std::set<std::string> orders;
    for (int run = 0; run < 8; ++run) {
        Step();
        std::string order;
        for (const std::string& h : Take()) {
            // Matches only entries that begin with "start ", then keeps what follows those six
            // characters: "start c" adds "c" to the order.
            if (h.rfind("start ", 0) == 0) order += h.substr(6);
        }
        std::string sorted = order;
        std::sort(sorted.begin(), sorted.end());
        // Sorting removes the order and leaves the set: a child that was skipped or tried twice
        // would not give "abcd".
        EXPECT_EQ(sorted, "abcd");
        orders.insert(order);
    }
    // Asks only for two different orders in eight runs, since a random order may repeat. With 24
    // equally likely orders, eight identical runs would be very rare.
    EXPECT_GT(orders.size(), 1u);
    EXPECT_EQ(r->lastResult(), TaskStatus::Failure);
}

TEST_F(BehaviorTreeTest, a_lower_priority_abort_takes_over_from_a_running_later_branch) {
    // `alert` has no value in the file and starts false, so the first tick falls through to
    // "wander".
    BehaviorTreeRunner* r = Run(R"({
        "variables": [{"name": "alert", "kind": "SharedBool"}],
        "root": {"type": "Selector", "children": [
          {"type": "Sequence", "abortType": "LowerPriority", "children": [
            {"type": "Flag", "name": "alert?", "value": {"var": "alert"}},
            {"type": "Probe", "name": "attack", "runFor": 100}]},
          {"type": "Probe", "name": "wander", "runFor": 100}]}})");
    ASSERT_NE(r, nullptr);
    Take();
    Step(2);
    // The second "check alert?" comes before the update of "wander": the earlier branch's
    // condition is asked again each tick while a later branch runs.
    EXPECT_EQ(Take(), (Hooks{"check alert?", "start wander", "update wander", "check alert?", "update wander"}));
    ASSERT_TRUE(r->SetVariable("alert", true));
    Step();
    // The changed check is not asked twice in one tick: its new answer carries the sequence on.
    EXPECT_EQ(Take(), (Hooks{"check alert?", "end wander", "start attack", "update attack"}));
    Step();
    EXPECT_EQ(Take(), (Hooks{"update attack"}));  // while its own branch runs, it does not re-check itself
}

TEST_F(BehaviorTreeTest, a_self_abort_ends_its_own_running_child_when_a_condition_turns) {
    // Here `alert` starts true, so the guarded branch is the one running, and its own condition is
    // asked again before each update of "attack".
    BehaviorTreeRunner* r = Run(R"({
        "variables": [{"name": "alert", "kind": "SharedBool", "value": true}],
        "root": {"type": "Selector", "children": [
          {"type": "Sequence", "abortType": "Self", "children": [
            {"type": "Flag", "name": "alert?", "value": {"var": "alert"}},
            {"type": "Probe", "name": "attack", "runFor": 100}]},
          {"type": "Probe", "name": "wander", "runFor": 100}]}})");
    Take();
    Step(2);
    EXPECT_EQ(Take(), (Hooks{"check alert?", "start attack", "update attack", "check alert?", "update attack"}));
    r->SetVariable("alert", false);
    Step();
    // The sequence fails in the tick in which the condition turns, and the selector goes on to
    // "wander" in that same tick, leaving no frame without a running task.
    EXPECT_EQ(Take(), (Hooks{"check alert?", "end attack", "start wander", "update wander"}));
    r->SetVariable("alert", true);
    Step();
    EXPECT_EQ(Take(), (Hooks{"update wander"}));  // Self does not reach into the parent's later branch
}

TEST_F(BehaviorTreeTest, without_aborts_a_running_branch_keeps_going_whatever_earlier_checks_would_say) {
    BehaviorTreeRunner* r = Run(R"({
        "variables": [{"name": "alert", "kind": "SharedBool"}],
        "root": {"type": "Selector", "children": [
          {"type": "Sequence", "children": [{"type": "Flag", "value": {"var": "alert"}}, {"type": "Probe", "name": "attack"}]},
          {"type": "Probe", "name": "wander", "runFor": 100}]}})");
    // The first tick settles on "wander" while `alert` is still false. Only after that is the
    // variable turned on.
    Step();
    r->SetVariable("alert", true);
    Take();
    Step(3);
    // No check is recorded in these three ticks: without an abortType the selector goes straight
    // to its running child, and the earlier condition isn't asked again.
    EXPECT_EQ(Take(), (Hooks{"update wander", "update wander", "update wander"}));
}

}  // namespace
}  // namespace ot::test
