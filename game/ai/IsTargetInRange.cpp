#include "game/ai/IsTargetInRange.h"

#include "game/ai/RoleQuery.h"
#include "game/roles/Role.h"
#include "platform/core/Time.h"

namespace ot {

void IsTargetInRange::Reflect(TaskBuilder& t) {
    t.Input("CheckRadius", &IsTargetInRange::CheckRadius)
        .Input("ObjectLayerMask", &IsTargetInRange::ObjectLayerMask)
        .Input("TargetTypes", &IsTargetInRange::TargetTypes)
        .Input("ReturnObject", &IsTargetInRange::ReturnObject)
        .Input("IncreaseRadiusRate", &IsTargetInRange::IncreaseRadiusRate);
}

void IsTargetInRange::OnAwake() {
    owner = gameObject().GetComponent<Role>();
    radius = owner ? owner->DynamicAlertRange : 0.0f;
    if (radius == 0.0f) radius = CheckRadius.Value();
}

TaskStatus IsTargetInRange::OnUpdate() {
    if (Role* found = RoleQuery::FirstInSphere(transform().position(), radius, ObjectLayerMask, TargetTypes)) {
        ReturnObject.SetValue(found);
        return TaskStatus::Success;
    }
    Role* o = owner.get();
    if (o != nullptr && IncreaseRadiusRate.Value() > 0.0f && o->DynamicAlertRange > 0.0f) {
        o->DynamicAlertRange += IncreaseRadiusRate.Value() * Time::deltaTime();
        radius = o->DynamicAlertRange;
    }
    ReturnObject.SetValue(nullptr);
    return TaskStatus::Failure;
}

}  // namespace ot
