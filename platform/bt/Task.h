#pragma once
// Base of every node of a behaviour tree: the game's actions and conditions, composites, decorators.

#include <string_view>

#include "platform/bt/TaskStatus.h"

namespace ot {

class BehaviorTreeRunner;
struct BehaviorTreeNode;
class GameObject;
class Transform;
class TaskBuilder;

/// The kind of node, fixed by the base class a task derives from.
enum class TaskKind { Action, Conditional, Composite, Decorator };

/// Each runner owns its own instances, copied from the tree asset's prototypes (so a task must be
/// copyable; its inputs come already filled in). Hooks, in the order the runner calls them:
///  OnAwake        once, when the runner loads the tree (gameObject() and runner() work from here)
///  OnStart        when the task is entered
///  OnUpdate       each tick while it is in charge: Success, Failure or Running
///  OnEnd          when it answered Success or Failure, or was aborted (a conditional abort, a
///                 stopped tree); it follows every OnStart exactly once
///  OnBehaviorComplete  when the whole tree completes or is stopped (every task, started or not)
///  OnPause        when the runner pauses (true) and resumes (false) while the task runs
class Task {
public:
    virtual ~Task() = default;
    Task& operator=(const Task&) = delete;

    virtual void OnAwake() {}
    virtual void OnStart() {}
    virtual TaskStatus OnUpdate() { return TaskStatus::Success; }
    virtual void OnEnd() {}
    virtual void OnBehaviorComplete() {}
    virtual void OnPause(bool paused) { (void)paused; }

    GameObject& gameObject() const;
    Transform& transform() const;
    BehaviorTreeRunner& runner() const { return *runner_; }
    TaskKind kind() const { return kind_; }
    /// Started and not yet ended.
    bool isRunning() const { return active_; }
    /// The registered type name ("Sequence", "IsTargetInRange"); empty for a tree's prototype.
    std::string_view typeName() const;
    /// The node's label in the tree file ("name"), or its type name.
    std::string_view label() const;

    /// Declares no inputs; tasks with inputs declare them in their own Reflect (TaskRegistry.h).
    static void Reflect(TaskBuilder& t) { (void)t; }

protected:
    explicit Task(TaskKind kind) : kind_(kind) {}
    Task(const Task&) = default;

private:
    friend class BehaviorTreeRunner;
    friend class ParentTask;
    friend class Composite;

    /// Starts the task when it is not running, updates it, and ends it when it answers.
    TaskStatus Tick() {
        if (!active_) {
            active_ = true;
            OnStart();
        }
        const TaskStatus s = OnUpdate();
        if (s != TaskStatus::Running && active_) {
            active_ = false;
            OnEnd();
        }
        hasStatus_ = true;
        lastStatus_ = s;
        return s;
    }
    /// Ends a running task and its running children (deepest first) without an answer.
    virtual void Abort();

    // What a tick reads comes first; the node (names, for messages) last.
    BehaviorTreeRunner* runner_ = nullptr;
    TaskKind kind_;
    bool active_ = false;
    bool hasStatus_ = false;  // answered since its parent last started (conditional aborts)
    TaskStatus lastStatus_ = TaskStatus::Success;
    const BehaviorTreeNode* node_ = nullptr;  // the asset's node this task was copied from
};

}  // namespace ot
