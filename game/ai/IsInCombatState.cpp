/*
 * Lets a tree react to combat, then stay quiet for a while.
 */
#include "game/ai/IsInCombatState.h"

#include "game/roles/Role.h"
#include "platform/core/Time.h"

namespace ot {

void IsInCombatState::Reflect(TaskBuilder& t) {
    t.Input("PreUnderAttackTime", &IsInCombatState::PreUnderAttackTime)
        .Input("UnderAttackDuration", &IsInCombatState::UnderAttackDuration);
}

TaskStatus IsInCombatState::OnUpdate() {
    const float now = Time::time();
    // With a stamp of 10 and a duration of 3, time 12 fails (3 > 2), while 13 goes on to the
    // combat test.
    if (UnderAttackDuration.Value() > now - PreUnderAttackTime.Value()) return TaskStatus::Failure;
    const Role* r = gameObject().GetComponent<Role>();
    if (r == nullptr || !r->InCombatState()) return TaskStatus::Failure;
    PreUnderAttackTime.SetValue(now);
    return TaskStatus::Success;
}

}  // namespace ot
