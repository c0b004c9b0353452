#pragma once
// Condition: the role is under attack, answered at most once per UnderAttackDuration.

#include "platform/bt/Conditional.h"
#include "platform/bt/SharedVariable.h"
#include "platform/bt/TaskRegistry.h"

namespace ot {

/// Failure while less than UnderAttackDuration has passed since PreUnderAttackTime; otherwise
/// Success when the role is in combat, which moves PreUnderAttackTime to now.
class IsInCombatState : public Conditional {
public:
    SharedFloat PreUnderAttackTime;
    SharedFloat UnderAttackDuration = 3.0f;

    IsInCombatState() = default;
    static void Reflect(TaskBuilder& t);

protected:
    TaskStatus OnUpdate() override;
};

}  // namespace ot
