#pragma once
// Base of leaf tasks that act (move, attack, wait) and may answer Running.

#include "platform/bt/Task.h"

namespace ot {

/// Derive the game's action tasks from this.
class Action : public Task {
protected:
    Action() : Task(TaskKind::Action) {}
    Action(const Action&) = default;
};

}  // namespace ot
