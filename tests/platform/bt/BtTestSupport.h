#pragma once
// Test tasks that record their hooks, and a fixture that runs inline trees on a runner.

#include <string>
#include <vector>

#include "platform/anim/AnimTypes.h"
#include "platform/anim/StateBehaviourRegistry.h"
#include "platform/bt/Action.h"
#include "platform/bt/BehaviorTree.h"
#include "platform/bt/BehaviorTreeRunner.h"
#include "platform/bt/BtTypes.h"
#include "platform/bt/Conditional.h"
#include "platform/bt/SharedVariable.h"
#include "platform/bt/TaskRegistry.h"
#include "support/EngineTest.h"

namespace ot::test {

inline std::vector<std::string> g_hooks;

inline void Record(const Task& t, const char* hook) {
    g_hooks.push_back(std::string(hook) + " " + std::string(t.label()));
}

/// Answers Running for `runFor` updates, then Success (or Failure when `succeed` is false);
/// adds one to `counter` on every update.
class Probe : public Action {
public:
    SharedInt runFor = 0;
    SharedBool succeed = true;
    SharedInt counter = 0;
    static void Reflect(TaskBuilder& t) {
        t.Input("runFor", &Probe::runFor).Input("succeed", &Probe::succeed).Input("counter", &Probe::counter);
    }

protected:
    void OnAwake() override { Record(*this, "awake"); }
    void OnStart() override {
        Record(*this, "start");
        updates_ = 0;
    }
    TaskStatus OnUpdate() override {
        Record(*this, "update");
        counter.SetValue(counter.Value() + 1);
        if (updates_++ < runFor.Value()) return TaskStatus::Running;
        return succeed.Value() ? TaskStatus::Success : TaskStatus::Failure;
    }
    void OnEnd() override { Record(*this, "end"); }
    void OnBehaviorComplete() override { Record(*this, "complete"); }
    void OnPause(bool paused) override { Record(*this, paused ? "pause" : "resume"); }

private:
    int updates_ = 0;
};

/// Answers its `value`.
class Flag : public Conditional {
public:
    SharedBool value = false;
    static void Reflect(TaskBuilder& t) { t.Input("value", &Flag::value); }

protected:
    TaskStatus OnUpdate() override {
        Record(*this, "check");
        return value.Value() ? TaskStatus::Success : TaskStatus::Failure;
    }
};

struct NoBehaviour : StateMachineBehaviour {};

class BtTest : public EngineTest {
protected:
    void RegisterTypes() override {
        RegisterAnimTypes();
        RegisterBtTypes();
        TaskRegistry::Register<Probe>("Probe");
        TaskRegistry::Register<Flag>("Flag");
        StateBehaviourRegistry::Register<NoBehaviour>("TestActionDone");
        g_hooks.clear();
    }
    /// A runner on a new object playing an inline tree; null when the tree is rejected.
    BehaviorTreeRunner* Run(const std::string& json, bool restart = false) {
        auto tree = BehaviorTree::LoadText(json, "inline.json");
        if (!tree) return nullptr;
        auto& r = Make("npc").AddComponent<BehaviorTreeRunner>();
        r.restartWhenComplete = restart;
        r.SetTree(tree);
        return &r;
    }
    /// The recorded hooks since the last call, then forgets them.
    static std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(g_hooks);
        return out;
    }
};

}  // namespace ot::test
