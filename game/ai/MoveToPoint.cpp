/*
 * The destination is set once at the start, so a TargetPoint changed on the way takes effect only
 * when the task starts again.
 */
#include "game/ai/MoveToPoint.h"

namespace ot {

void MoveToPoint::Reflect(TaskBuilder& t) {
    NavMeshMovement::Reflect(t);
    t.Input("TargetPoint", &MoveToPoint::TargetPoint);
}

void MoveToPoint::OnStart() {
    SetDestination(TargetPoint.Value());
}

TaskStatus MoveToPoint::OnUpdate() {
    BaseTick();
    if (!HasArrived()) return TaskStatus::Running;
    Stop();
    return TaskStatus::Success;
}

}  // namespace ot
