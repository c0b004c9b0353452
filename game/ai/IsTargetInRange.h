#pragma once
// Condition: a role of the wanted camps stands within the role's alert circle, which grows while
// the search finds nobody.

#include "game/ai/SharedRoleObject.h"
#include "game/ai/TaskLayerMask.h"
#include "platform/bt/Conditional.h"
#include "platform/bt/TaskRegistry.h"

namespace ot {

/// The radius is the role's DynamicAlertRange (CheckRadius when that is exactly 0). The first
/// collider of the sphere query (query order, not distance) carrying a living role of TargetTypes
/// is written to ReturnObject: Success. Otherwise ReturnObject is cleared, Failure, and a role with
/// an alert range widens it by IncreaseRadiusRate per second of frame time, for good.
class IsTargetInRange : public Conditional {
public:
    SharedFloat CheckRadius;
    TaskLayerMask ObjectLayerMask;
    SharedCampTypeList TargetTypes;
    SharedRoleObject ReturnObject;
    SharedFloat IncreaseRadiusRate;

    Ref<Role> owner;
    float radius = 0.0f;

    IsTargetInRange() = default;
    static void Reflect(TaskBuilder& t);

protected:
    void OnAwake() override;
    TaskStatus OnUpdate() override;
};

}  // namespace ot
