#pragma once
// The component that plays one behaviour-tree asset on its object, with its own tasks and variables.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/bt/BehaviorTree.h"
#include "platform/bt/Task.h"
#include "platform/bt/TreeVariable.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

/// What SetVariable stores for a value given as T: text as std::string, pointers to objects as Ref.
template <class T>
struct TreeValueOf {
    using type = T;
};
template <>
struct TreeValueOf<const char*> {
    using type = std::string;
};
template <>
struct TreeValueOf<char*> {
    using type = std::string;
};
template <>
struct TreeValueOf<std::string_view> {
    using type = std::string;
};
template <>
struct TreeValueOf<double> {
    using type = float;
};
template <class U>
requires std::is_base_of_v<Object, U>
struct TreeValueOf<U*> {
    using type = Ref<U>;
};

/// Fields: "tree" (a resource path such as "Trees/zombie"), "restartWhenComplete" (default
/// false), "pauseWhenDisabled" (default false), "startWhenEnabled" (default true).
///
/// Life: the tree is loaded (tasks and variables made from the asset, OnAwake on every task) when
/// the runner wakes, or at SetTree once it is awake. Enabling the runner resumes a paused tree, or
/// starts the tree when startWhenEnabled is set. Disabling it pauses the tree when
/// pauseWhenDisabled is set (the running tasks stay in charge and carry on when it is enabled
/// again), otherwise stops it (running tasks end, every task gets OnBehaviorComplete).
/// The tree ticks once per frame in the runner's Update (so not while disabled, and also at time
/// scale 0: tasks that wait read the game clock). When the root answers Success or Failure the
/// tree has completed: every task gets OnBehaviorComplete; with restartWhenComplete it starts again
/// at the next tick, otherwise it stays done until EnableBehavior or Restart.
/// Stopping, restarting or replacing the tree from inside a tick takes effect when the tick ends.
///
/// Variables: the asset declares them; each runner has its own values, shared by the tasks bound
/// to them. SetVariable/GetVariable reach them by name once a tree is set (even before the
/// runner wakes); a wrong name or kind is logged and changes nothing.
class BehaviorTreeRunner final : public Behaviour {
public:
    std::shared_ptr<BehaviorTree> tree;
    bool restartWhenComplete = false;
    bool pauseWhenDisabled = false;
    bool startWhenEnabled = true;

    static void Reflect(TypeBuilder<BehaviorTreeRunner>& t) {
        t.Field("tree", &BehaviorTreeRunner::tree)
            .Field("restartWhenComplete", &BehaviorTreeRunner::restartWhenComplete)
            .Field("pauseWhenDisabled", &BehaviorTreeRunner::pauseWhenDisabled)
            .Field("startWhenEnabled", &BehaviorTreeRunner::startWhenEnabled);
    }
    ~BehaviorTreeRunner() override;

    /// Replaces the tree (a running one is stopped first); the new one starts at once when the
    /// runner is enabled and startWhenEnabled is set, else when enabled.
    void SetTree(std::shared_ptr<BehaviorTree> value);
    /// Starts the tree, or resumes it when paused.
    void EnableBehavior();
    /// Stops the tree, or with `pause` keeps it where it is.
    void DisableBehavior(bool pause = false);
    /// Stops and starts again from the root.
    void Restart();

    bool isRunning() const { return running_ && !paused_; }
    bool isPaused() const { return paused_; }
    /// The answer of the last completion (Running until the tree has completed once).
    TaskStatus lastResult() const { return lastResult_; }
    /// How many times the tree has completed.
    std::uint32_t completions() const { return completions_; }
    /// The runner's task of a node (root first, depth first), or null; for tools and tests.
    Task* TaskAt(std::size_t node) const { return node < tasks_.size() ? tasks_[node] : nullptr; }
    std::size_t taskCount() const { return tasks_.size(); }

    bool HasVariable(std::string_view name) const;
    /// Writes a variable; false (logged) when the tree has no variable of that name and value type.
    template <class T>
    bool SetVariable(std::string_view name, T&& value) {
        using V = typename TreeValueOf<std::decay_t<T>>::type;
        void* slot = Slot(name, typeid(V), "SetVariable");
        if (slot == nullptr) return false;
        *static_cast<V*>(slot) = V(std::forward<T>(value));
        return true;
    }
    /// Reads a variable; the value type's zero (logged) when there is none of that name and type.
    template <class V>
    V GetVariable(std::string_view name) const {
        const void* slot = const_cast<BehaviorTreeRunner*>(this)->Slot(name, typeid(V), "GetVariable");
        return slot != nullptr ? *static_cast<const V*>(slot) : V{};
    }
    /// The live value of a variable, or null (not logged); stays valid until the tree is replaced.
    template <class V>
    V* FindVariable(std::string_view name) {
        return static_cast<V*>(Slot(name, typeid(V), nullptr));
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void MakeVariables();
    void LoadTasks();
    void Clear();
    void FreeBlock();
    void StartTree();
    void StopTree(bool complete);
    void Pause(bool paused);
    void Tick();
    void RunDeferred();
    /// Asks for the memory of the runner that ticked after this one last time (see below).
    void PrefetchNext() const;
    void* Slot(std::string_view name, std::type_index type, const char* what);

    std::shared_ptr<BehaviorTree> loaded_;  // the asset the tasks and variables below come from
    // The variables and tasks live in one block, in the asset's order (variables, then the nodes
    // depth first, each parent followed by its list of children), so a tick reads memory forward.
    std::byte* block_ = nullptr;
    std::size_t blockSize_ = 0;
    std::vector<std::size_t> taskOffsets_;  // per node: the task, then its children's list
    std::vector<TreeVariableBase*> variables_;
    std::vector<Task*> tasks_;
    Task* root_ = nullptr;
    // The runner that ticked right after this one last time, and where it keeps its block, object
    // and transform, as it told this one at its own tick: prefetched while this one ticks, so a
    // horde's trees wait for memory once in a while, not once per tree. Only addresses, never
    // read through (the next runner may have gone since).
    std::uintptr_t nextBlock_ = 0;
    std::size_t nextBlockSize_ = 0;
    std::uintptr_t nextObject_ = 0;
    std::uintptr_t nextTransform_ = 0;
    std::uintptr_t nextRunner_ = 0;
    static inline BehaviorTreeRunner* lastTicked_ = nullptr;
    bool tasksLoaded_ = false;
    bool running_ = false;
    bool paused_ = false;
    bool ticking_ = false;
    bool stopAfterTick_ = false;
    bool restartAfterTick_ = false;
    bool replaceAfterTick_ = false;
    std::shared_ptr<BehaviorTree> replacement_;
    TaskStatus lastResult_ = TaskStatus::Running;
    std::uint32_t completions_ = 0;
};

}  // namespace ot
