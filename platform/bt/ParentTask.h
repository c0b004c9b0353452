#pragma once
// Base of tasks with children: composites and decorators.

#include <cstdint>
#include <span>

#include "platform/bt/Task.h"

namespace ot {

/// The runner wires the children after copying the prototypes; they belong to the runner, and
/// the list of them lies in the runner's block of tasks, next to the parent.
class ParentTask : public Task {
public:
    std::span<Task* const> children() const { return {children_, childCount_}; }

protected:
    explicit ParentTask(TaskKind kind) : Task(kind) {}
    /// Copies carry no children: the runner wires each copy's own.
    ParentTask(const ParentTask& other) : Task(other) {}
    /// Runs a child (start, update, end) and returns its answer.
    static TaskStatus TickChild(Task& child) { return child.Tick(); }
    static void AbortChild(Task& child) { child.Abort(); }
    static bool IsRunning(const Task& child) { return child.active_; }
    /// Called once the children are wired (before OnAwake): set up per-child state here.
    virtual void OnChildrenSet() {}
    std::size_t childCount() const { return childCount_; }

private:
    friend class BehaviorTreeRunner;
    void Abort() override;
    Task** children_ = nullptr;
    std::uint32_t childCount_ = 0;
};

}  // namespace ot
