#pragma once
// Condition: the role holds a continuous prop (one without cooldown).

#include "platform/bt/Conditional.h"
#include "platform/bt/TaskRegistry.h"

namespace ot {

/// Success when the hand prop's row has CDTime <= 0; Failure without a role or hand prop.
class IsHandPropNoCD : public Conditional {
public:
    IsHandPropNoCD() = default;

protected:
    TaskStatus OnUpdate() override;
};

}  // namespace ot
