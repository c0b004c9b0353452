#pragma once
// Base of tasks with exactly one child whose answer they change or repeat.

#include "platform/bt/ParentTask.h"

namespace ot {

/// A tree file gives a decorator its child under "child". Repeats start on the next tick, so a
/// child that finishes at once cannot hold up the frame.
class Decorator : public ParentTask {
protected:
    Decorator() : ParentTask(TaskKind::Decorator) {}
    Decorator(const Decorator&) = default;
    Task& child() const { return *children().front(); }
    TaskStatus TickTheChild() { return TickChild(child()); }
};

}  // namespace ot
