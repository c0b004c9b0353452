/*
 * Ties collider and rigid body components to the proxies that stand for them in Bullet.
 * Registering creates a proxy and marks the structure dirty; the Bullet objects are built later,
 * when Sync or a step brings the changes in. Until then a proxy is not `built`, and the velocity
 * calls fall back on values stored in the component. Component and proxy point at each other, so
 * both links must be cut before either goes away.
 */
#include "platform/physics/PhysicsWorld.h"

#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BulletConversions.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

namespace ot {

using namespace detail;

// --- the world's state ------------------------------------------------------------------------

PhysicsWorld::Impl::Impl() {
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Bullet then refreshes bounds only for active objects during a step.
    world.setForceUpdateAllAabbs(false);
    world.setGravity(btVector3(0, 0, 0));  // per body, so useGravity can switch it
    btContactSolverInfo& info = world.getSolverInfo();
    // Penetration is undone by moving positions, not by adding velocity, so pushed bodies do
    // not drift away afterwards.
    info.m_splitImpulse = 1;
    // Bullet counts overlap as negative distance, so with a threshold of 0 even a shallow overlap
    // such as -0.01 is corrected this way.
    info.m_splitImpulsePenetrationThreshold = 0.0f;
    watchId = Transform::AddWatcher(moved);
    staticWatchId = Transform::AddWatcher(staticMoved);
}

PhysicsWorld::Impl::~Impl() {
    Transform::RemoveWatcher(watchId);
    Transform::RemoveWatcher(staticWatchId);
    for (auto& c : colliders) {
        // A component may outlive the world; with a null proxy its later calls here return early
        // or use stored values.
        if (c->collider != nullptr) c->collider->proxy_ = nullptr;
        // Must leave the Bullet world while both still exist. A body's solid collider has no
        // object of its own, hence the null check.
        if (c->object != nullptr && c->built) world.removeCollisionObject(c->object.get());
    }
    for (auto& b : bodies) {
        if (b->body != nullptr) b->body->proxy_ = nullptr;
        if (b->rb != nullptr && b->built) world.removeRigidBody(b->rb.get());
    }
}

// --- PhysicsWorld -----------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to destroy it.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Get() {
    return Engine::Get().GetOrAddSystem<PhysicsWorld>();
}

void PhysicsWorld::OnFixedStep(float fixedDeltaTime) {
    // A zero, negative or NaN step is skipped.
    if (fixedDeltaTime > 0.0f) impl_->Step(fixedDeltaTime);
}

void PhysicsWorld::Sync() {
    impl_->Sync();
}

std::size_t PhysicsWorld::colliderCount() const {
    return impl_->colliders.size();
}
std::size_t PhysicsWorld::bodyCount() const {
    return impl_->bodies.size();
}

void PhysicsWorld::Register(Collider& collider) {
    if (collider.proxy_ != nullptr) return;
    auto proxy = std::make_unique<ColliderProxy>();
    proxy->collider = &collider;
    proxy->handle = collider.handle();
    // Bodies draw from the same counter, so a collider and a body never share an id.
    proxy->id = impl_->nextId++;
    proxy->order = collider.instanceId();
    // Read before the push, so it is the index the proxy will get: with three colliders listed,
    // the new one takes slot 3.
    proxy->slot = impl_->colliders.size();
    collider.proxy_ = proxy.get();
    impl_->byId[proxy->id] = proxy.get();
    collider.transform().Watch(impl_->watchId);
    impl_->Remember(impl_->collidersByTransform, &collider.transform(), proxy->slot);
    impl_->colliders.push_back(std::move(proxy));
    impl_->ReserveContacts();
    impl_->structureDirty = true;
}

void PhysicsWorld::Unregister(Collider& collider) {
    ColliderProxy* c = collider.proxy_;
    if (c == nullptr) return;
    impl_->Detach(*c);
    impl_->byId.erase(c->id);
    collider.proxy_ = nullptr;
    // Comes last because it takes the proxy out of the list that owns it; c must not be used
    // afterwards.
    Impl::Remove(impl_->collidersByTransform, impl_->colliders, &collider.transform(), c->slot);
}

void PhysicsWorld::MarkChanged(Collider& collider) {
    if (collider.proxy_ != nullptr) impl_->MarkCollider(*collider.proxy_);
}

void PhysicsWorld::Register(Rigidbody& body) {
    if (body.proxy_ != nullptr) return;
    auto proxy = std::make_unique<BodyProxy>();
    proxy->body = &body;
    proxy->handle = body.handle();
    proxy->id = impl_->nextId++;
    proxy->slot = impl_->bodies.size();
    body.proxy_ = proxy.get();
    body.transform().Watch(impl_->watchId);
    impl_->Remember(impl_->bodiesByTransform, &body.transform(), proxy->slot);
    impl_->bodies.push_back(std::move(proxy));
    impl_->structureDirty = true;
    // Colliders below it may now belong to it.
    std::vector<Collider*> below;
    body.gameObject().GetComponentsInChildren(below, true);
    for (Collider* c : below) {
        // Colliders not registered yet need no mark, since a new proxy starts out dirty.
        if (c->proxy_ != nullptr) impl_->MarkCollider(*c->proxy_);
    }
}

void PhysicsWorld::Unregister(Rigidbody& body) {
    BodyProxy* b = body.proxy_;
    if (b == nullptr) return;
    impl_->TearDownBody(*b);
    // Its colliders turn static or join a body further up at the next Sync.
    for (const std::vector<ColliderProxy*>* attached : {&b->solids, &b->triggers}) {
        for (ColliderProxy* c : *attached) {
            // Clears the back pointer while b still exists; left in place, it would dangle once
            // the body's proxy is removed below.
            c->body = nullptr;
            c->built = false;
            impl_->MarkCollider(*c);
        }
    }
    body.proxy_ = nullptr;
    Impl::Remove(impl_->bodiesByTransform, impl_->bodies, &body.transform(), b->slot);
}

void PhysicsWorld::MarkChanged(Rigidbody& body) {
    if (body.proxy_ == nullptr) return;
    BodyProxy& b = *body.proxy_;
    const bool kinematic = body.isKinematic() || body.isDrivenByTransform();
    // A body that is not built, or that switches between kinematic and dynamic, skips this block
    // and is marked for Sync instead.
    if (b.built && kinematic == b.kinematic) {
        // Gravity and damping change in place; only the kind of body needs a rebuild.
        impl_->ApplyGravity(b);
        const float mass = kinematic ? 0.0f : body.mass();
        // Inertia scales with mass, so both are set together. A kinematic body is left alone
        // because a nonzero mass would make it dynamic in Bullet.
        if (!kinematic) b.rb->setMassProps(mass, LocalInertia(b, mass));
        b.rb->setAngularFactor(body.freezeRotation() ? 0.0f : 1.0f);
        // The zero factor blocks new spin but does not remove spin the body already has.
        if (body.freezeRotation()) b.rb->setAngularVelocity(btVector3(0, 0, 0));
        b.rb->setDamping(Damping(body.drag()), Damping(body.angularDrag()));
        // Carries the new local inertia into world space at the body's current rotation.
        b.rb->updateInertiaTensor();
        b.rb->activate(true);
        return;
    }
    impl_->MarkBody(b);
}

Vec3 PhysicsWorld::BodyVelocity(const Rigidbody& body) const {
    const BodyProxy* b = body.proxy_;
    // Before the body is built, a dynamic one reports the velocity last stored by SetBodyVelocity
    // and a kinematic one reports zero.
    if (b == nullptr || !b->built) return body.isKinematic() ? Vec3(0.0f) : body.velocity_;
    return ToVec(b->rb->getLinearVelocity());
}

Vec3 PhysicsWorld::BodyAngularVelocity(const Rigidbody& body) const {
    const BodyProxy* b = body.proxy_;
    if (b == nullptr || !b->built) return body.isKinematic() ? Vec3(0.0f) : body.angularVelocity_;
    return ToVec(b->rb->getAngularVelocity());
}

void PhysicsWorld::SetBodyVelocity(Rigidbody& body, const Vec3& linear, const Vec3& angular) {
    // Stored even when Bullet cannot take it yet, so a velocity set before the build is not lost.
    body.velocity_ = linear;
    body.angularVelocity_ = angular;
    BodyProxy* b = body.proxy_;
    if (b == nullptr || !b->built || b->kinematic) return;
    b->rb->setLinearVelocity(ToBt(linear));
    // With rotation frozen the requested spin stays in the component, while Bullet gets zero.
    b->rb->setAngularVelocity(ToBt(body.freezeRotation() ? Vec3(0.0f) : angular));
    // Setting a velocity does not wake a sleeping body in Bullet, so it would otherwise stay put.
    b->rb->activate(true);
}

Vec3 PhysicsWorld::BodyCenterOfMass(Rigidbody& body) {
    // Carries in pending collider changes and transform moves first, as either can shift the
    // centre of mass.
    Sync();
    const BodyProxy* b = body.proxy_;
    if (b == nullptr || !b->built) return body.transform().position();
    return ToVec(b->rb->getCenterOfMassPosition());
}

bool PhysicsWorld::BodySleeping(const Rigidbody& body) const {
    const BodyProxy* b = body.proxy_;
    // Unbuilt and kinematic bodies count as awake.
    return b != nullptr && b->built && !b->kinematic && !b->rb->isActive();
}

void PhysicsWorld::WakeBody(Rigidbody& body) {
    BodyProxy* b = body.proxy_;
    if (b != nullptr && b->built && !b->kinematic) b->rb->activate(true);
}

}  // namespace ot
