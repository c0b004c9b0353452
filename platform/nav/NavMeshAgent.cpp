/*
 * Holds an agent's settings and passes its orders and questions to the navigation system, which
 * does the planning and moving. Enabling registers the agent and disabling takes it out again; in
 * between, proxy_ marks it as known to the system. Setters store the value first and then report
 * the change, so the system reads the new one. Without a system or a proxy, orders return false or
 * do nothing and questions get a neutral answer.
 */
#include "platform/nav/NavMeshAgent.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

namespace {
// Null when there is no engine, so agents destroyed or asked after the engine is gone do not need
// one.
NavigationSystem* System() {
    Engine* e = Engine::TryGet();
    return e != nullptr ? e->GetSystem<NavigationSystem>() : nullptr;
}
// Turns away NaN, infinities and negative numbers; a setter given one keeps its old value.
bool Valid(float v) {
    return std::isfinite(v) && v >= 0.0f;
}
}  // namespace

NavMeshAgent::~NavMeshAgent() {
    // An agent still registered at this point must be taken out, or the system would be left with
    // a reference to a destroyed object.
    if (proxy_ != nullptr) {
        if (NavigationSystem* s = System()) s->Unregister(*this);
    }
}

void NavMeshAgent::Reflect(TypeBuilder<NavMeshAgent>& t) {
    // The strings are the names used in data, so renaming a member must not change them. stopped_,
    // body_ and proxy_ are run-time state and left out.
    t.Field("speed", &NavMeshAgent::speed_)
        .Field("acceleration", &NavMeshAgent::acceleration_)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed_)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance_)
        .Field("radius", &NavMeshAgent::radius_)
        .Field("height", &NavMeshAgent::height_)
        .Field("updateRotation", &NavMeshAgent::updateRotation_);
}

void NavMeshAgent::OnEnable() {
    body_ = GetComponent<Rigidbody>();
    // The body is set to follow the transform before the agent is registered, and OnDisable hands
    // it back after the agent is taken out.
    if (Rigidbody* rb = body_.get()) rb->SetDrivenByTransform(true);
    NavigationSystem::Get().Register(*this);
}

void NavMeshAgent::OnDisable() {
    if (NavigationSystem* s = System()) s->Unregister(*this);
    if (Rigidbody* rb = body_.get()) rb->SetDrivenByTransform(false);
    body_ = nullptr;
}

void NavMeshAgent::ParamsChanged() {
    // Settings changed while unregistered are just kept in the fields.
    if (proxy_ == nullptr) return;
    if (NavigationSystem* s = System()) s->ParamsChanged(*this);
}

bool NavMeshAgent::SetDestination(const Vec3& target) {
    NavigationSystem* s = System();
    return proxy_ != nullptr && s != nullptr && s->SetDestination(*this, target);
}

namespace {
NavAgentStatus StatusOf(const NavMeshAgent& agent) {
    const NavigationSystem* s = System();
    // Without a system this is a default status, which the questions below read like any other.
    return s != nullptr ? s->Status(agent) : NavAgentStatus{};
}
}  // namespace

Vec3 NavMeshAgent::destination() const {
    const NavAgentStatus st = StatusOf(*this);
    // Falls back to the agent's own position, so callers measuring the way to go get zero.
    return st.hasDestination ? st.destination : transform().position();
}

bool NavMeshAgent::hasPath() const {
    return StatusOf(*this).hasPath;
}
bool NavMeshAgent::pathPending() const {
    return StatusOf(*this).pathPending;
}
bool NavMeshAgent::isPathPartial() const {
    return StatusOf(*this).partial;
}
bool NavMeshAgent::isOnNavMesh() const {
    return StatusOf(*this).onMesh;
}

void NavMeshAgent::ResetPath() {
    if (NavigationSystem* s = System(); s != nullptr && proxy_ != nullptr) s->ResetPath(*this);
}

bool NavMeshAgent::Warp(const Vec3& position) {
    NavigationSystem* s = System();
    return proxy_ != nullptr && s != nullptr && s->Warp(*this, position);
}

void NavMeshAgent::SetStopped(bool stopped) {
    // Setting the same state again costs no update in the system.
    if (stopped_ == stopped) return;
    stopped_ = stopped;
    ParamsChanged();
}

float NavMeshAgent::remainingDistance() const {
    NavigationSystem* s = System();
    return proxy_ != nullptr && s != nullptr ? s->RemainingDistance(*this) : 0.0f;
}

bool NavMeshAgent::remainingAtMost(float distance) const {
    NavigationSystem* s = System();
    // Without a system the distance counts as 0, as in remainingDistance: true for a limit of 0 or
    // more, false for a negative one.
    return proxy_ != nullptr && s != nullptr ? s->RemainingAtMost(*this, distance) : 0.0f <= distance;
}

Vec3 NavMeshAgent::velocity() const {
    const NavigationSystem* s = System();
    return proxy_ != nullptr && s != nullptr ? s->Velocity(*this) : Vec3(0.0f);
}

void NavMeshAgent::SetSpeed(float speed) {
    if (!Valid(speed)) return;
    speed_ = speed;
    ParamsChanged();
}

void NavMeshAgent::SetAcceleration(float acceleration) {
    if (!Valid(acceleration)) return;
    acceleration_ = acceleration;
    ParamsChanged();
}

void NavMeshAgent::SetAngularSpeed(float degreesPerSecond) {
    if (!Valid(degreesPerSecond)) return;
    // No ParamsChanged here, unlike in the other numeric setters: the crowd's agent parameters
    // have no turning speed.
    angularSpeed_ = degreesPerSecond;
}

void NavMeshAgent::SetStoppingDistance(float distance) {
    if (!Valid(distance)) return;
    stoppingDistance_ = distance;
    ParamsChanged();
}

void NavMeshAgent::SetRadius(float radius) {
    // Zero is refused too, because the crowd's search ranges are multiples of the radius and would
    // shrink to nothing.
    if (!Valid(radius) || radius == 0.0f) return;
    radius_ = radius;
    ParamsChanged();
}

void NavMeshAgent::SetHeight(float height) {
    if (!Valid(height) || height == 0.0f) return;
    height_ = height;
    ParamsChanged();
}

}  // namespace ot
