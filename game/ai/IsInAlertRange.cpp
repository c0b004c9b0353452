/*
 * Looks for a role of the wanted camps around this one and passes it on through ReturnObject.
 */
#include "game/ai/IsInAlertRange.h"

#include "game/ai/RoleQuery.h"
#include "game/roles/Role.h"
#include "platform/core/Log.h"

namespace ot {

void IsInAlertRange::Reflect(TaskBuilder& t) {
    t.Input("ObjectLayerMask", &IsInAlertRange::ObjectLayerMask)
        .Input("TargetTypes", &IsInAlertRange::TargetTypes)
        .Input("ReturnObject", &IsInAlertRange::ReturnObject);
}

TaskStatus IsInAlertRange::OnUpdate() {
    const Role* self = gameObject().GetComponent<Role>();
    // An object without a role gets range 0, which also triggers the warning.
    const float range = self != nullptr ? self->Property().AlertRange : 0.0f;
    if (range < 1.0f) Log::Warning("role alert range < 1");
    if (Role* found = RoleQuery::FirstInSphere(transform().position(), range, ObjectLayerMask, TargetTypes)) {
        ReturnObject.SetValue(found);
        return TaskStatus::Success;
    }
    // Clears the previous find, so later tasks do not act on a role that has left.
    ReturnObject.SetValue(nullptr);
    return TaskStatus::Failure;
}

}  // namespace ot
