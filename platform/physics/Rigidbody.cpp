/*
 * Holds a body's settings, velocities and gathered forces and passes them on to the physics world.
 * The proxy_ pointer decides where live state is found: while it is set, velocities and centre of
 * mass go through PhysicsWorld, otherwise the body's own fields or its transform answer. Enabling
 * registers the body and disabling unregisters it. Setters store the value first and then call
 * Changed, which tells the world only about a body that has a proxy. Forces do not reach the world
 * at once; they add to pending sums that the next fixed step consumes.
 */
#include "platform/physics/Rigidbody.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

namespace {
bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
// Gives null when there is no engine, so the destructor and OnDisable can still run then.
PhysicsWorld* World() {
    Engine* e = Engine::TryGet();
    return e != nullptr ? e->GetSystem<PhysicsWorld>() : nullptr;
}
}  // namespace

// Covers a body destroyed while still registered, which would otherwise leave the world referring
// to a dead object.
Rigidbody::~Rigidbody() {
    if (proxy_ != nullptr) {
        if (PhysicsWorld* w = World()) w->Unregister(*this);
    }
}

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& t) {
    t.Field("mass", &Rigidbody::mass_)
        .Field("drag", &Rigidbody::drag_)
        .Field("angularDrag", &Rigidbody::angularDrag_)
        .Field("useGravity", &Rigidbody::useGravity_)
        .Field("isKinematic", &Rigidbody::isKinematic_)
        .Field("freezeRotation", &Rigidbody::freezeRotation_);
}

void Rigidbody::Awake() {
    // The negated test also catches NaN. A mass loaded through the reflected field does not pass
    // through SetMass, so it is checked here.
    if (!(mass_ > 0.0f)) {
        Log::Error("Rigidbody on '", gameObject().name(), "': mass ", mass_, " must be positive; using 1");
        mass_ = 1.0f;
    }
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Get().Register(*this);
}

void Rigidbody::OnDisable() {
    if (PhysicsWorld* w = World()) w->Unregister(*this);
}

void Rigidbody::Changed() {
    if (proxy_ == nullptr) return;
    if (PhysicsWorld* w = World()) w->MarkChanged(*this);
}

void Rigidbody::SetMass(float mass) {
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        Log::Error("Rigidbody on '", gameObject().name(), "': mass ", mass, " must be positive; ignored");
        return;
    }
    mass_ = mass;
    Changed();
}

void Rigidbody::SetDrag(float drag) {
    if (!std::isfinite(drag)) return;
    drag_ = drag;
    Changed();
}

void Rigidbody::SetAngularDrag(float drag) {
    if (!std::isfinite(drag)) return;
    angularDrag_ = drag;
    Changed();
}

void Rigidbody::SetUseGravity(bool on) {
    if (useGravity_ == on) return;
    useGravity_ = on;
    Changed();
}

void Rigidbody::SetKinematic(bool on) {
    if (isKinematic_ == on) return;
    isKinematic_ = on;
    Changed();
}

void Rigidbody::SetFreezeRotation(bool on) {
    if (freezeRotation_ == on) return;
    freezeRotation_ = on;
    Changed();
}

// Counts requests instead of keeping a flag, so several movers can overlap: on, on, off leaves 1
// and the body still driven. The world is told only when the count leaves or reaches 0, and a
// surplus off stays at 0.
void Rigidbody::SetDrivenByTransform(bool on) {
    const bool before = driven_ > 0;
    driven_ = on ? driven_ + 1 : (driven_ > 0 ? driven_ - 1 : 0);
    if (before != (driven_ > 0)) Changed();
}

Vec3 Rigidbody::velocity() const {
    const PhysicsWorld* w = proxy_ != nullptr ? World() : nullptr;
    // Outside the world a kinematic body reports zero, though velocity_ keeps its stored value and
    // shows again once the body is dynamic.
    if (w == nullptr) return isKinematic_ ? Vec3(0.0f) : velocity_;
    return w->BodyVelocity(*this);
}

Vec3 Rigidbody::angularVelocity() const {
    const PhysicsWorld* w = proxy_ != nullptr ? World() : nullptr;
    if (w == nullptr) return isKinematic_ ? Vec3(0.0f) : angularVelocity_;
    return w->BodyAngularVelocity(*this);
}

void Rigidbody::SetVelocity(const Vec3& v) {
    if (!Finite(v)) return;
    if (PhysicsWorld* w = World(); w != nullptr && proxy_ != nullptr) {
        // The world takes both velocities together, so the current angular one is read back and
        // passed along unchanged.
        w->SetBodyVelocity(*this, v, angularVelocity());
    } else {
        velocity_ = v;
    }
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
    if (!Finite(w)) return;
    if (PhysicsWorld* world = World(); world != nullptr && proxy_ != nullptr) {
        world->SetBodyVelocity(*this, velocity(), w);
    } else {
        angularVelocity_ = w;
    }
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    if (!Finite(force) || isKinematic_ || driven_ > 0) return;
    switch (mode) {
        case ForceMode::Force:
            // Divided by the mass at the time of the call, so a later SetMass does not rescale it.
            // A force of 10 on mass 2 adds 5 here, which a step of 0.02 turns into a velocity
            // change of 0.1; as an Impulse it would change the velocity by 5.
            pendingAcceleration_ += force / mass_;
            break;
        case ForceMode::Acceleration:
            pendingAcceleration_ += force;
            break;
        case ForceMode::Impulse:
            pendingVelocity_ += force / mass_;
            break;
        case ForceMode::VelocityChange:
            pendingVelocity_ += force;
            break;
    }
    hasPending_ = true;
}

void Rigidbody::AddExplosionForce(float force, const Vec3& centre, float radius, float upwards, ForceMode mode) {
    if (!std::isfinite(force) || !std::isfinite(radius) || !std::isfinite(upwards) || !Finite(centre)) return;
    const Vec3 com = worldCenterOfMass();
    const float distance = glm::length(com - centre);
    if (radius > 0.0f && distance > radius) return;
    // Force 100 with radius 10 at distance 4 has a falloff of 0.6 and pushes with 60. The distance
    // is taken from the real centre, so upwards bends the push without weakening it.
    const float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
    const Vec3 from = centre - Vec3(0.0f, upwards, 0.0f);
    Vec3 dir = com - from;
    // When the centre of mass lies on the lowered centre there is no direction to normalise, and
    // dividing by zero length would give NaN.
    dir = glm::dot(dir, dir) > 1e-12f ? glm::normalize(dir) : math::kUp;
    AddForce(dir * (force * falloff), mode);
}

Vec3 Rigidbody::worldCenterOfMass() const {
    if (PhysicsWorld* w = World(); w != nullptr && proxy_ != nullptr) {
        return w->BodyCenterOfMass(const_cast<Rigidbody&>(*this));
    }
    return transform().position();
}

bool Rigidbody::IsSleeping() const {
    const PhysicsWorld* w = World();
    return w != nullptr && w->BodySleeping(*this);
}

void Rigidbody::WakeUp() {
    if (PhysicsWorld* w = World()) w->WakeBody(*this);
}

}  // namespace ot
