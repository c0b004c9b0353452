/*
 * Wraps the navigation agent for the derived tasks, which call BaseStart and BaseTick as they need
 * them. SetDestination releases the agent and gives it a path, HasArrived compares the remaining
 * path with arriveDistance, and Stop halts it. With no agent, queries answer false or zero and
 * commands do nothing.
 */
#include "game/ai/NavMeshMovement.h"

#include <cstdint>
#include <limits>

#include "game/ai/AiConstants.h"
#include "game/roles/Role.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshAgent.h"

namespace ot {

void NavMeshMovement::Reflect(TaskBuilder& t) {
    t.Input("arriveDistance", &NavMeshMovement::arriveDistance);
}

void NavMeshMovement::OnAwake() {
    agent = gameObject().GetComponent<NavMeshAgent>();
    ownerRole = gameObject().GetComponent<Role>();
}

void NavMeshMovement::OnBehaviorComplete() {
    Stop();
}

void NavMeshMovement::BaseStart() {
    NavMeshAgent* a = agent.get();
    if (a == nullptr) return;
    if (const Role* r = ownerRole.get()) a->SetSpeed(r->Property().Speed);
    // Rotation belongs to UpdateRotation from here on; with both active, the agent and the task
    // would turn the same transform.
    a->SetUpdateRotation(false);
    a->SetStopped(false);
}

TaskStatus NavMeshMovement::BaseTick() {
    UpdateRotation(true);
    return TaskStatus::Running;
}

bool NavMeshMovement::SetDestination(const Vec3& destination) {
    NavMeshAgent* a = agent.get();
    if (a == nullptr) return false;
    // A previous Stop leaves the agent halted, so it must be released or the new path would not be
    // walked.
    a->SetStopped(false);
    return a->SetDestination(destination);
}

void NavMeshMovement::UpdateRotation(bool update) {
    (void)update;
    const NavMeshAgent* a = agent.get();
    if (a == nullptr) return;
    // Turn about the vertical only, and not while halting.
    const Vec3 v = a->velocity();
    const Vec3 level(v.x, 0.0f, v.z);
    // A nearly zero velocity gives no dependable direction to face, so the role keeps its last
    // heading.
    if (glm::length(level) < ai::kTurnMinSpeed) return;
    // The same turn of the same transform again with no transform changed since (the chase's
    // two movement tasks in one tick) would change nothing: skip it. A transform made since at
    // the same address counts as a change.
    static const Transform* lastTurned = nullptr;
    // These statics are shared by every movement task, so they remember just the latest turn made
    // by any of them.
    static Vec3 lastLevel{0.0f};
    static std::uint64_t lastChanges = 0;
    Transform& t = transform();
    if (&t == lastTurned && level == lastLevel && Transform::changeCount() == lastChanges) return;
    t.LookAt(t.position() + level);
    lastTurned = &t;
    lastLevel = level;
    // The count is read after LookAt so that it includes this turn; read earlier, the turn itself
    // could look like a later change and defeat the skip.
    lastChanges = Transform::changeCount();
}

bool NavMeshMovement::HasPath() const {
    const NavMeshAgent* a = agent.get();
    // A path whose remainder is within arriveDistance counts as no path, so this turns false on
    // arrival even if the agent still holds one.
    return a != nullptr && a->hasPath() && a->remainingDistance() > arriveDistance.Value();
}

Vec3 NavMeshMovement::Velocity() const {
    const NavMeshAgent* a = agent.get();
    return a != nullptr ? a->velocity() : Vec3(0.0f);
}

bool NavMeshMovement::HasArrived() const {
    const NavMeshAgent* a = agent.get();
    if (a == nullptr) return false;
    // While planning, the remaining length counts as infinite, so the comparison holds only for an
    // infinite arriveDistance.
    if (a->pathPending()) return std::numeric_limits<float>::infinity() <= arriveDistance.Value();
    return a->remainingAtMost(arriveDistance.Value());
}

void NavMeshMovement::Stop() {
    NavMeshAgent* a = agent.get();
    // An agent that is disabled or on an inactive object is left untouched, which matters when the
    // tree completes while its role is switched off.
    if (a != nullptr && a->enabled() && gameObject().activeInHierarchy()) a->SetStopped(true);
}

}  // namespace ot
