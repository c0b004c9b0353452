#pragma once
// Runs forever: a placeholder branch, or the end of a tree that should hold still.

#include "platform/bt/Action.h"

namespace ot {

/// Answers Running on every tick.
class Idle : public Action {
public:
    Idle() = default;

protected:
    TaskStatus OnUpdate() override { return TaskStatus::Running; }
};

}  // namespace ot
