/*
 * Reports whether the held prop is still recharging, using the role found in OnStart.
 */
#include "game/ai/IsHandPropInCoolDown.h"

#include "game/props/BaseProp.h"
#include "game/props/RolePropComponent.h"
#include "game/roles/Role.h"

namespace ot {

void IsHandPropInCoolDown::OnStart() {
    ownerRole = gameObject().GetComponent<Role>();
}

TaskStatus IsHandPropInCoolDown::OnUpdate() {
    const Role* r = ownerRole.get();
    const BaseProp* hand = r != nullptr && r->PropComp ? r->PropComp->CurHandProp() : nullptr;
    // Props without a cooldown leave here, so the fraction below is compared just for those that
    // have one.
    if (hand == nullptr || hand->Cfg == nullptr || hand->IsNoCDProp()) return TaskStatus::Failure;
    return hand->GetCooldownPrecent() != BaseProp::CDCompleted ? TaskStatus::Success : TaskStatus::Failure;
}

}  // namespace ot
