#pragma once
// Condition: a role of the wanted camps stands within the role's fixed alert range.

#include "game/ai/SharedRoleObject.h"
#include "game/ai/TaskLayerMask.h"
#include "platform/bt/Conditional.h"
#include "platform/bt/TaskRegistry.h"

namespace ot {

/// Searches a sphere of the row's AlertRange (not the dynamic one); the first collider in query
/// order carrying a living role of TargetTypes goes to ReturnObject: Success; else it is cleared:
/// Failure. A range below 1 is warned about on every tick, and searched all the same.
class IsInAlertRange : public Conditional {
public:
    TaskLayerMask ObjectLayerMask;
    SharedCampTypeList TargetTypes;
    SharedRoleObject ReturnObject;

    IsInAlertRange() = default;
    static void Reflect(TaskBuilder& t);

protected:
    TaskStatus OnUpdate() override;
};

}  // namespace ot
