#pragma once
// Runs all its children each tick: fails as soon as one fails, succeeds when all have succeeded.

#include "platform/bt/Composite.h"

namespace ot {

/// Children that succeeded are not run again until the parallel starts anew; when one fails the
/// others still running are aborted. Conditional aborts do not apply to a parallel. A child's
/// flag byte marks that it has succeeded.
class Parallel : public Composite {
public:
    Parallel() = default;

protected:
    void OnStart() override;
    TaskStatus OnUpdate() override;
};

}  // namespace ot
