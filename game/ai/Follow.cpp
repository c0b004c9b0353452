/*
 * Steers after a role by renewing the destination each tick while it is too far away.
 */
#include "game/ai/Follow.h"

#include "game/roles/Role.h"

namespace ot {

void Follow::Reflect(TaskBuilder& t) {
    NavMeshMovement::Reflect(t);
    t.Input("Target", &Follow::Target).Input("MoveDistance", &Follow::MoveDistance);
}

void Follow::OnStart() {
    BaseStart();
    hasMoved = false;
}

TaskStatus Follow::OnUpdate() {
    BaseTick();
    const Role* target = Target.Value().get();
    if (target == nullptr) return TaskStatus::Failure;
    const Vec3 there = target->transform().position();
    if (glm::distance(transform().position(), there) >= MoveDistance.Value()) {
        SetDestination(there);
        hasMoved = true;
    } else if (hasMoved) {
        // hasMoved limits Stop to the tick that comes within range: at MoveDistance 2, a distance
        // of 2 still moves, 1.9 stops.
        Stop();
        hasMoved = false;
    }
    return TaskStatus::Running;
}

}  // namespace ot
