#pragma once
// Tries its children in order until one succeeds; Failure when all fail.

#include "platform/bt/Composite.h"

namespace ot {

/// Runs children left to right: a Success ends it with Success, Failure moves on, Running resumes there on the next
/// tick.
class Selector : public Composite {
public:
    Selector() = default;

protected:
    TaskStatus OnUpdate() override { return RunInOrder(TaskStatus::Failure); }
};

}  // namespace ot
