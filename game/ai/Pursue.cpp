/*
 * Leads the target by extending its last movement. Target() both computes the aim point and stores
 * the current position for the next call, so it should run once per tick; a second call would see
 * no movement.
 */
#include "game/ai/Pursue.h"

#include <cmath>

#include "game/roles/Role.h"

namespace ot {

void Pursue::Reflect(TaskBuilder& t) {
    NavMeshMovement::Reflect(t);
    t.Input("targetDistPrediction", &Pursue::targetDistPrediction)
        .Input("targetDistPredictionMult", &Pursue::targetDistPredictionMult)
        .Input("target", &Pursue::target);
}

Vec3 Pursue::Target() {
    // The target is dereferenced unchecked, so callers must test it first, as OnStart and OnUpdate
    // do.
    const Vec3 now = target.Value()->transform().position();
    const float dist = glm::distance(transform().position(), now);
    const float speed = glm::length(Velocity());
    // With both inputs at 20 and a distance of 40, a speed of 1 is within 40 / 20 = 2 and gives
    // factor 20; a speed of 4 gives 40 / 4 * 20 = 200.
    float factor = speed <= dist / targetDistPrediction.Value() ? targetDistPrediction.Value()
                                                                : dist / speed * targetDistPredictionMult.Value();
    if (!std::isfinite(factor)) factor = 0.0f;  // a prediction of 0 on a standing pursuer: aim at the target
    const Vec3 previous = targetPosition;
    targetPosition = now;
    return targetPosition + (targetPosition - previous) * factor;
}

void Pursue::OnStart() {
    BaseStart();
    if (!target.Value()) return;
    // Storing the position first makes the initial movement zero, so the chase starts straight at
    // the target and not along a jump from an old position.
    targetPosition = target.Value()->transform().position();
    SetDestination(Target());
}

TaskStatus Pursue::OnUpdate() {
    if (!target.Value()) return TaskStatus::Failure;
    if (HasArrived()) return TaskStatus::Success;
    SetDestination(Target());
    BaseTick();
    return TaskStatus::Running;
}

}  // namespace ot
