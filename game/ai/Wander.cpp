/*
 * Roams without end by setting a new destination on each arrival, with an optional pause between.
 * OnStart fixes which role to circle, OnUpdate watches arrival and the pause clock, and
 * TrySetTarget finds the next point on the mesh.
 */
#include "game/ai/Wander.h"

#include <algorithm>
#include <limits>

#include "game/ai/AiConstants.h"
#include "game/roles/Role.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/nav/NavMesh.h"

namespace ot {

void Wander::Reflect(TaskBuilder& t) {
    NavMeshMovement::Reflect(t);
    t.Input("IsAround", &Wander::IsAround)
        .Input("minWanderDistance", &Wander::minWanderDistance)
        .Input("maxWanderDistance", &Wander::maxWanderDistance)
        .Input("wanderRate", &Wander::wanderRate)
        .Input("minPauseDuration", &Wander::minPauseDuration)
        .Input("maxPauseDuration", &Wander::maxPauseDuration)
        .Input("targetRetries", &Wander::targetRetries);
}

// The attack target is copied once here, so a change of target during the task does not move the
// centre.
void Wander::OnStart() {
    BaseStart();
    const Role* r = ownerRole.get();
    aroundTarget = r != nullptr ? r->attackTarget : Ref<Role>();
}

bool Wander::AroundTargetValid() const {
    const Role* t = aroundTarget.get();
    return t != nullptr && !t->IsDead();
}

// The direction is carried from try to try, so each further try strays more from where the role
// faces. With targetRetries at 0 there is no try and the result is false.
bool Wander::TrySetTarget() {
    Vec3 direction = transform().forward();
    const Role* around = aroundTarget.get();
    const Vec3 centre = around != nullptr && IsAround.Value() ? around->transform().position() : transform().position();
    const int tries = std::clamp(targetRetries.Value(), 0, ai::kMaxWanderRetries);
    for (int i = 0; i < tries; ++i) {
        direction += Random::insideUnitSphere() * wanderRate.Value();
        // Roles walk on the ground: the heading turns about the vertical only.
        Vec3 level(direction.x, 0.0f, direction.z);
        const float len = glm::length(level);
        level = len > ai::kMinDirection ? level / len : transform().forward();
        const Vec3 destination = centre + level * Random::Range(minWanderDistance.Value(), maxWanderDistance.Value());
        NavMeshHit hit;
        // The search radius is unlimited, so a point off the mesh is moved to a mesh point rather
        // than refused.
        if (NavMesh::SamplePosition(destination, hit, std::numeric_limits<float>::infinity())) {
            SetDestination(hit.position);
            return true;
        }
    }
    return false;
}

TaskStatus Wander::OnUpdate() {
    BaseTick();
    if (IsAround.Value() && !AroundTargetValid()) return TaskStatus::Failure;
    if (!HasArrived()) return TaskStatus::Running;
    if (maxPauseDuration.Value() > 0.0f) {
        const float now = Time::time();
        if (destinationReachTime == -1.0f) {
            destinationReachTime = now;
            pauseTime = Random::Range(minPauseDuration.Value(), maxPauseDuration.Value());
        }
        // Arriving at 20 s with a drawn pause of 2 s, the role leaves on the first tick from 22 s
        // on. If no target is found the arrival time stays, so the next tick tries again without a
        // new pause.
        if (destinationReachTime + pauseTime <= now && TrySetTarget()) destinationReachTime = -1.0f;
        return TaskStatus::Running;
    }
    TrySetTarget();
    return TaskStatus::Running;
}

}  // namespace ot
