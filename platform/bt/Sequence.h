#pragma once
// Runs its children in order until one fails; Success when all succeed.

#include "platform/bt/Composite.h"

namespace ot {

/// Runs children left to right: a Failure ends it with Failure, Success moves on, Running resumes there on the next
/// tick.
class Sequence : public Composite {
public:
    Sequence() = default;

protected:
    TaskStatus OnUpdate() override { return RunInOrder(TaskStatus::Success); }
};

}  // namespace ot
