/*
 * Renews the destination from the target's position on each tick that has not arrived, so the path
 * follows a moving target.
 */
#include "game/ai/MoveToTarget.h"

#include "game/roles/Role.h"

namespace ot {

void MoveToTarget::Reflect(TaskBuilder& t) {
    NavMeshMovement::Reflect(t);
    t.Input("Target", &MoveToTarget::Target);
}

void MoveToTarget::OnAwake() {
    // The base call fetches the agent; without it SetDestination would return false and HasArrived
    // would stay false.
    NavMeshMovement::OnAwake();
    ownerRole_ = gameObject().GetComponent<Role>();
}

void MoveToTarget::OnStart() {
    // This overwrites the arriveDistance input, and only at the start: a change of attack distance
    // during the walk is not picked up.
    if (const Role* r = ownerRole_.get()) arriveDistance.SetValue(r->GetAttackDistance());
    if (const Role* target = Target.Value().get()) SetDestination(target->transform().position());
}

TaskStatus MoveToTarget::OnUpdate() {
    BaseTick();
    const Role* target = Target.Value().get();
    if (target == nullptr) return TaskStatus::Failure;
    if (HasArrived()) {
        Stop();
        return TaskStatus::Success;
    }
    SetDestination(target->transform().position());
    return TaskStatus::Running;
}

}  // namespace ot
