#include "game/ai/Flee.h"

#include "game/ai/AiConstants.h"
#include "platform/core/GameObject.h"

namespace ot {

void Flee::Reflect(TaskBuilder& t) {
    NavMeshMovement::Reflect(t);
    t.Input("fleedDistance", &Flee::fleedDistance)
        .Input("lookAheadDistance", &Flee::lookAheadDistance)
        .Input("target", &Flee::target);
}

void Flee::OnStart() {
    BaseStart();
}

TaskStatus Flee::OnUpdate() {
    const GameObject* from = target.Value().get();
    if (from == nullptr) return TaskStatus::Failure;
    const Vec3 here = transform().position();
    const Vec3 away = here - from->transform().position();
    const float d = glm::length(away);
    if (d > fleedDistance.Value()) return TaskStatus::Success;
    // Standing on the target gives no way out; the role's back is as good as any.
    const Vec3 dir = d > ai::kMinDirection ? away / d : -transform().forward();
    SetDestination(here + dir * lookAheadDistance.Value());
    return TaskStatus::Running;
}

}  // namespace ot
