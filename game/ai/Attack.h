#pragma once
// Action: attack a role with the role's own choice of prop, one attempt per interval.

#include "game/ai/SharedRoleObject.h"
#include "platform/bt/Action.h"
#include "platform/bt/TaskRegistry.h"

namespace ot {

/// Each attempt chooses a usable prop for the target, turns to it and uses the prop. A prop with a
/// cooldown keeps the task Running between attempts; a continuous prop ends the task on the tick
/// that starts it (and the end stops it). ChangePropRate is the chance (0..1) that an attempt
/// first tries another ready prop in reach before the hand prop. Ending clears TargetObj.
class Attack : public Action {
public:
    SharedRoleObject TargetObj;
    SharedFloat AttackInterval;
    SharedFloat ChangePropRate;

    float preAttackTime = 0.0f;
    Ref<Role> ownerRole;

    Attack() = default;
    static void Reflect(TaskBuilder& t);

protected:
    void OnStart() override;
    TaskStatus OnUpdate() override;
    void OnEnd() override;
};

}  // namespace ot
