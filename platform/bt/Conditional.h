#pragma once
// Base of leaf tasks that test something and answer Success or Failure.

#include "platform/bt/Task.h"

namespace ot {

/// Derive the game's condition tasks from this. Conditionals are what conditional aborts
/// re-check, so they should answer at once and not keep state a re-check would disturb.
class Conditional : public Task {
protected:
    Conditional() : Task(TaskKind::Conditional) {}
    Conditional(const Conditional&) = default;
};

}  // namespace ot
