#pragma once
// Condition: the role's hand prop is cooling down.

#include "platform/bt/Conditional.h"
#include "platform/bt/TaskRegistry.h"
#include "platform/core/Ref.h"

namespace ot {

class Role;

/// Success while the hand prop's cooldown fraction is below 1; Failure when it is ready, when it
/// has no cooldown (a continuous prop, even in use) and when there is no role or hand prop.
class IsHandPropInCoolDown : public Conditional {
public:
    Ref<Role> ownerRole;

    IsHandPropInCoolDown() = default;

protected:
    void OnStart() override;
    TaskStatus OnUpdate() override;
};

}  // namespace ot
