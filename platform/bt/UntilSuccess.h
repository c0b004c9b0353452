#pragma once
// Runs its child again and again until it succeeds.

#include "platform/bt/Decorator.h"

namespace ot {

/// Answers Success (the child's answer) when the child succeeds; each failure starts the child again on the next tick.
class UntilSuccess : public Decorator {
public:
    UntilSuccess() = default;

protected:
    TaskStatus OnUpdate() override {
        const TaskStatus s = TickTheChild();
        return s == TaskStatus::Success ? s : TaskStatus::Running;
    }
};

}  // namespace ot
