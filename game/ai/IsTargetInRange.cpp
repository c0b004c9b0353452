/*
 * Searches a sphere around the role and widens it after each miss if the role has an alert range.
 * OnAwake settles the first radius and, where possible, copies the camps inline; OnUpdate then
 * searches through Camps().
 */
#include "game/ai/IsTargetInRange.h"

#include <algorithm>
#include <vector>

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
    const std::vector<ECampType>& camps = TargetTypes.Value();
    // A bound list can change while the tree runs, and a longer one does not fit the array, so
    // both are read from TargetTypes instead.
    campsInline_ = !TargetTypes.isBound() && camps.size() <= camps_.size();
    if (campsInline_) {
        std::copy(camps.begin(), camps.end(), camps_.begin());
        campCount_ = camps.size();
    }
}

std::span<const ECampType> IsTargetInRange::Camps() const {
    if (campsInline_) return {camps_.data(), campCount_};
    return TargetTypes.Value();
}

TaskStatus IsTargetInRange::OnUpdate() {
    if (Role* found = RoleQuery::FirstInSphere(transform().position(), radius, ObjectLayerMask, Camps())) {
        ReturnObject.SetValue(found);
        return TaskStatus::Success;
    }
    Role* o = owner.get();
    // The wider radius serves the next tick: range 5, rate 2 and a frame of 0.5 s give 6. A range
    // of 0 stays 0, leaving CheckRadius in force.
    if (o != nullptr && IncreaseRadiusRate.Value() > 0.0f && o->DynamicAlertRange > 0.0f) {
        o->DynamicAlertRange += IncreaseRadiusRate.Value() * Time::deltaTime();
        radius = o->DynamicAlertRange;
    }
    ReturnObject.SetValue(nullptr);
    return TaskStatus::Failure;
}

}  // namespace ot
