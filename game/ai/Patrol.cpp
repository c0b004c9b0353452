/*
 * OnStart picks the nearest existing waypoint and heads there. OnUpdate then cycles through
 * walking, pausing and choosing the next index. waypointReachedTime carries the pause between
 * ticks: -1 means that no arrival has been noted for the current waypoint.
 */
#include "game/ai/Patrol.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace ot {

void Patrol::Reflect(TaskBuilder& t) {
    NavMeshMovement::Reflect(t);
    t.Input("randomPatrol", &Patrol::randomPatrol)
        .Input("waypointPauseDuration", &Patrol::waypointPauseDuration)
        .Input("waypoints", &Patrol::waypoints);
}

Vec3 Patrol::CurrentWaypointPosition() const {
    const auto& list = waypoints.Value();
    // The list is a shared value that may have shrunk since the index was chosen, so the index is
    // checked on each use.
    if (waypointIndex >= 0 && static_cast<std::size_t>(waypointIndex) < list.size()) {
        if (const GameObject* w = list[static_cast<std::size_t>(waypointIndex)].get()) return w->transform().position();
    }
    return transform().position();
}

void Patrol::OnStart() {
    BaseStart();
    const Vec3 here = transform().position();
    const auto& list = waypoints.Value();
    waypointIndex = 0;
    float best = 0.0f;
    bool found = false;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const GameObject* w = list[i].get();
        // Destroyed entries are skipped; if none is left, the index stays 0 and the destination is
        // the role's own position.
        if (w == nullptr) continue;
        const float d = glm::distance(here, w->transform().position());
        if (!found || d < best) {
            best = d;
            waypointIndex = static_cast<int>(i);
            found = true;
        }
    }
    waypointReachedTime = -1.0f;
    SetDestination(CurrentWaypointPosition());
}

TaskStatus Patrol::OnUpdate() {
    const auto& list = waypoints.Value();
    if (list.empty()) return TaskStatus::Failure;
    if (!HasArrived()) return TaskStatus::Running;
    const float now = Time::time();
    // Only the first tick after arrival stamps the time; stamping on each tick would keep pushing
    // the end of the pause away.
    if (waypointReachedTime == -1.0f) waypointReachedTime = now;
    // Arriving at 10 s with a pause of 2 s, the role still waits at 11.9 s and moves on at 12 s.
    if (waypointReachedTime + waypointPauseDuration.Value() > now) return TaskStatus::Running;
    const int count = static_cast<int>(list.size());
    if (randomPatrol.Value()) {
        // A single waypoint needs its own case, because the loop below draws until the index
        // differs and would never finish.
        if (count == 1) {
            waypointIndex = 0;
        } else {
            int next = waypointIndex;
            while (next == waypointIndex) next = Random::Range(0, count);
            waypointIndex = next;
        }
    } else {
        // The remainder wraps the route: with 3 waypoints, index 2 is followed by 0.
        waypointIndex = (waypointIndex + 1) % count;
    }
    SetDestination(CurrentWaypointPosition());
    waypointReachedTime = -1.0f;
    return TaskStatus::Running;
}

}  // namespace ot
