/*
 * Roaming and looking run side by side on each tick: the shared movement base walks to the current
 * point, a new point is set on arrival, and the sight test then decides the result. OnStart picks
 * the first point, so the role moves from the start.
 */
#include "game/ai/Search.h"

#include "game/ai/MovementUtility.h"
#include "game/roles/Role.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"

namespace ot {

void Search::Reflect(TaskBuilder& t) {
    NavMeshMovement::Reflect(t);
    t.Input("wanderDistance", &Search::wanderDistance)
        .Input("wanderRate", &Search::wanderRate)
        .Input("fieldOfViewAngle", &Search::fieldOfViewAngle)
        .Input("viewDistance", &Search::viewDistance)
        .Input("ignoreLayerMask", &Search::ignoreLayerMask)
        .Input("offset", &Search::offset)
        .Input("targetOffset", &Search::targetOffset)
        .Input("objectLayerMask", &Search::objectLayerMask)
        .Input("TargetType", &Search::TargetType)
        .Input("returnedObject", &Search::returnedObject);
}

// The random vector gives only a direction. After it is scaled to unit length the goal lies
// wanderDistance away, 10 units by default. A vector too short to divide by falls back to the
// role's forward.
Vec3 Search::RandomDestination() const {
    // Roles walk on the ground: the random direction is taken level.
    Vec3 p = Random::insideUnitSphere() * wanderRate.Value();
    p.y = 0.0f;
    const float len = glm::length(p);
    const Vec3 dir = len > ai::kMinDirection ? p / len : transform().forward();
    return transform().position() + dir * wanderDistance.Value();
}

void Search::OnStart() {
    BaseStart();
    SetDestination(RandomDestination());
}

TaskStatus Search::OnUpdate() {
    BaseTick();
    if (HasArrived()) SetDestination(RandomDestination());
    GameObject* seen = MovementUtility::WithinSight(transform(), offset, fieldOfViewAngle, viewDistance,
                                                    objectLayerMask, targetOffset, ignoreLayerMask);
    Role* r = seen != nullptr ? seen->GetComponent<Role>() : nullptr;
    // A dead role or one of another camp does not end the search.
    if (r != nullptr && !r->IsDead() && r->Camp == TargetType.Value()) {
        returnedObject.SetValue(r);
        return TaskStatus::Success;
    }
    return TaskStatus::Running;
}

}  // namespace ot
