// Tree files that are wrong are rejected when they load, naming the file, the place and the problem.
#include <gtest/gtest.h>

#include "BtTestSupport.h"

namespace ot::test {
namespace {

// Adds nothing to the shared fixture; the separate name groups the loading tests under their own
// suite.
class BehaviorTreeLoadTest : public BtTest {};

// Loads each small tree from text and checks three things about a rejection: no tree comes back,
// the error gives the file and place, and it says what is wrong. The messages are matched as
// substrings, so rewording one in the loader means changing its row here.
TEST_F(BehaviorTreeLoadTest, every_kind_of_mistake_names_its_place) {
    struct Case {
        const char* json;
        const char* where;
        const char* problem;
    };
    // `where` is a slash-separated path into the JSON, with array positions counted from zero:
    // /root/children/1/type is the type of the root's second child. For a missing member there is
    // nothing to point at, so the path names the node that lacks it, as with the Inverter without
    // a child. An empty `where` marks a row that must load.
    const Case cases[] = {
        {R"({"root": {"type": "Chase"}})", "/root/type", "unknown task type 'Chase'"},
        {R"({"root": {"type": "Probe", "runfor": 3}})", "/root/runfor", "task 'Probe' has no input 'runfor'"},
        {R"({"root": {"type": "Probe", "counter": {"var": "hits"}}})", "/root/counter/var", "no variable named 'hits'"},
        {R"({"variables": [{"name": "t", "kind": "SharedFloat"}], "root": {"type": "Probe", "counter": {"var": "t"}}})",
         "/root/counter/var", "takes SharedInt, but variable 't' is SharedFloat"},
        {R"({"variables": [{"name": "t", "kind": "SharedWidget"}], "root": {"type": "Idle"}})", "/variables/0/kind",
         "unknown variable kind 'SharedWidget'"},
        {R"({"variables": [{"name": "t", "kind": "SharedInt"}, {"name": "t", "kind": "SharedInt"}], "root": {"type": "Idle"}})",
         "/variables/1/name", "declared twice"},
        {R"({"variables": [{"name": "p", "kind": "SharedGameObject", "value": "Player"}], "root": {"type": "Idle"}})",
         "/variables/0/value", "cannot name a scene object"},
        {R"({"variables": [{"name": "n", "kind": "SharedInt", "value": 1.5}], "root": {"type": "Idle"}})",
         "/variables/0/value", "expected a whole number"},
        {R"({"root": {"type": "Probe", "runFor": "long"}})", "/root/runFor", "expected a whole number"},
        {R"({"root": {"type": "Sequence", "abortType": "Sometimes", "children": []}})", "/root/abortType",
         "unknown value 'Sometimes'"},
        {R"({"variables": [{"name": "x", "kind": "SharedInt"}], "root": {"type": "Sequence", "abortType": {"var": "x"}}})",
         "/root/abortType", "takes a constant only"},
        {R"({"root": {"type": "Inverter"}})", "/root", "needs exactly one \"child\""},
        {R"({"root": {"type": "Inverter", "children": [{"type": "Idle"}]}})", "/root/children", "takes no children"},
        {R"({"root": {"type": "Idle", "child": {"type": "Idle"}}})", "/root/child", "takes no child"},
        {R"({"root": {"type": "Sequence", "children": [{"type": "Idle"}, {"type": "Nope"}]}})", "/root/children/1/type",
         "unknown task type 'Nope'"},
        {R"({"root": {"type": "Probe", "counter": {"var": "x", "also": 1}}})", "/root/counter", "a binding is"},
        {R"({"variables": []})", "/root", "needs a root node"},
        {R"({"root": {"type": "Idle"}, "vars": []})", "/vars", "unknown member 'vars'"},
        {R"({"root": {"type": "Idle"}})", "", ""},  // the control: accepted
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Clears what the previous row logged; otherwise an old message with the same text could
        // satisfy this row's checks.
        Log::Reset();
        const auto tree = BehaviorTree::LoadText(c.json, "bad.json");
        // Without a row that loads, a loader that refused every input would still satisfy the null
        // checks.
        if (c.where[0] == '\0') {
            EXPECT_NE(tree, nullptr);
            continue;
        }
        EXPECT_EQ(tree, nullptr);
        // The colon after the path makes the match exact at its end: an error at /root/type
        // doesn't pass for one at /root.
        EXPECT_TRUE(Log::Contains(std::string("bad.json: ") + c.where + ": ", LogLevel::Error));
        EXPECT_TRUE(Log::Contains(c.problem, LogLevel::Error));
    }
}

TEST_F(BehaviorTreeLoadTest, nesting_past_the_limit_is_refused_before_it_can_exhaust_the_stack) {
    // Builds 200 Inverters, each the only child of the one before, around a single Idle. Every
    // node is valid by itself, so depth is the only reason left to refuse the text. The second
    // loop closes the 200 decorators and the last brace closes the document.
    std::string json = R"({"root": )";
    for (int i = 0; i < 200; ++i) json += R"({"type": "Inverter", "child": )";
    json += R"({"type": "Idle"})";
    for (int i = 0; i < 200; ++i) json += "}";
    json += "}";
    EXPECT_EQ(BehaviorTree::LoadText(json, "deep.json"), nullptr);
    EXPECT_TRUE(Log::Contains("nests deeper than", LogLevel::Error));
}

TEST_F(BehaviorTreeLoadTest, assets_load_by_resource_path_and_a_broken_one_names_its_file) {
    const auto guard = Resources::LoadAsset<BehaviorTree>("Trees/t_guard");
    ASSERT_NE(guard, nullptr);
    EXPECT_EQ(guard->FindVariable("PlayerObj"), 0);
    EXPECT_EQ(Resources::LoadAsset<BehaviorTree>("Trees/t_guard"), guard);  // cached, shared by runners

    // A broken asset is reported twice: one error gives the resource path that was asked for, the
    // other the file, the place in it and the mismatch of kinds.
    EXPECT_EQ(Resources::LoadAsset<BehaviorTree>("Trees/t_broken"), nullptr);
    EXPECT_TRUE(Log::Contains("behaviour tree 'Trees/t_broken' rejected", LogLevel::Error));
    EXPECT_TRUE(
        Log::Contains("t_broken.json: /root/children/0/variable/var: input 'variable' of 'CompareSharedFloat' "
                      "takes SharedFloat, but variable 'alert' is SharedBool",
                      LogLevel::Error));

    // A runner told to play a tree that failed to load keeps still.
    auto& r = Make("npc").AddComponent<BehaviorTreeRunner>();
    // Null is what the failed load above returned, so this is the state a runner is left in when
    // its asset is broken. It must tolerate being ticked and asked for variables without a tree.
    r.SetTree(nullptr);
    Step(2);
    EXPECT_FALSE(r.isRunning());
    EXPECT_FALSE(r.HasVariable("alert"));
}

}  // namespace
}  // namespace ot::test
