#pragma once
// Condition: the role can act (not in a hit reaction, not dead).

#include "platform/bt/Conditional.h"
#include "platform/bt/TaskRegistry.h"

namespace ot {

/// Success while the role's CanControl holds; Failure otherwise and for an object without a role.
class IsCanControl : public Conditional {
public:
    IsCanControl() = default;

protected:
    TaskStatus OnUpdate() override;
};

}  // namespace ot
