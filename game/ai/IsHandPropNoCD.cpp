/*
 * Tells the tree whether the held prop works without a cooldown; role and hand prop are looked up
 * anew each tick, so a prop change shows at once.
 */
#include "game/ai/IsHandPropNoCD.h"

#include "game/props/BaseProp.h"
#include "game/props/RolePropComponent.h"
#include "game/roles/Role.h"

namespace ot {

TaskStatus IsHandPropNoCD::OnUpdate() {
    const Role* r = gameObject().GetComponent<Role>();
    const BaseProp* hand = r != nullptr && r->PropComp ? r->PropComp->CurHandProp() : nullptr;
    return hand != nullptr && hand->Cfg != nullptr && hand->IsNoCDProp() ? TaskStatus::Success : TaskStatus::Failure;
}

}  // namespace ot
