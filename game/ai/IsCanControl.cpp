/*
 * Turns the role's CanControl answer into a task status, afresh each tick.
 */
#include "game/ai/IsCanControl.h"

#include "game/roles/Role.h"

namespace ot {

TaskStatus IsCanControl::OnUpdate() {
    const Role* r = gameObject().GetComponent<Role>();
    return r != nullptr && r->CanControl() ? TaskStatus::Success : TaskStatus::Failure;
}

}  // namespace ot
