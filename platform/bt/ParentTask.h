#pragma once
// Base of tasks with children: composites and decorators.

#include <vector>

#include "platform/bt/Task.h"

namespace ot {

/// The runner wires the children after copying the prototypes; they belong to the runner.
class ParentTask : public Task {
public:
    const std::vector<Task*>& children() const { return children_; }

protected:
    explicit ParentTask(TaskKind kind) : Task(kind) {}
    /// Copies carry no children: the runner wires each copy's own.
    ParentTask(const ParentTask& other) : Task(other) {}
    /// Runs a child (start, update, end) and returns its answer.
    static TaskStatus TickChild(Task& child) { return child.Tick(); }
    static void AbortChild(Task& child) { child.Abort(); }
    static bool IsRunning(const Task& child) { return child.active_; }
    /// Called once the children are wired (before OnAwake): size per-child state here.
    virtual void OnChildrenSet() {}

private:
    friend class BehaviorTreeRunner;
    void Abort() override;
    std::vector<Task*> children_;
};

}  // namespace ot
