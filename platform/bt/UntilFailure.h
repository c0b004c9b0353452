#pragma once
// Runs its child again and again until it fails.

#include "platform/bt/Decorator.h"

namespace ot {

/// Answers Failure (the child's answer) when the child fails; each success starts the child again on the next tick.
class UntilFailure : public Decorator {
public:
    UntilFailure() = default;

protected:
    TaskStatus OnUpdate() override {
        const TaskStatus s = TickTheChild();
        return s == TaskStatus::Failure ? s : TaskStatus::Running;
    }
};

}  // namespace ot
