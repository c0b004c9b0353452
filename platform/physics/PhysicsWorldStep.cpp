// PhysicsWorld: the fixed step (push-outs, pending forces, the Bullet step, poses written back).
#include "platform/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BulletConversions.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsConstants.h"
#include "platform/physics/Rigidbody.h"

namespace ot {

using namespace detail;

// Pushes a body that was moved through its transform out of static and kinematic solids.
void PhysicsWorld::Impl::Depenetrate(BodyProxy& b) {
    // Cleared ahead of the early returns, so one move leads to one attempt even when nothing is
    // pushed.
    b.moved = false;
    if (!b.built || b.solids.empty() || b.body->isDrivenByTransform()) return;
    Bounds area = Bounds::Empty();
    for (ColliderProxy* c : b.solids) area.Encapsulate(c->world.bounds());
    area.Expand(physics::kContactOffset);
    candidates.clear();
    Candidates cb;
    cb.out = &candidates;
    broadphase.aabbTest(ToBt(area.min), ToBt(area.max), cb);
    nearby.clear();
    for (const ObjectInfo* info : candidates) {
        // Gathers only what should not give way: solid colliders without a body, and the solids of
        // other kinematic bodies. Dynamic neighbours are not collected.
        if (info->collider != nullptr && !info->hasBody && !info->trigger) {
            nearby.push_back(info->collider);
        } else if (info->body != nullptr && info->body != &b && info->body->kinematic) {
            nearby.insert(nearby.end(), info->body->solids.begin(), info->body->solids.end());
        }
    }
    if (nearby.empty()) return;
    Vec3 total(0.0f);
    // A push out of one solid can lead into another, so the pairs are gone through again until a
    // pass finds no overlap or the passes run out. In a corner, pushes of (0.2, 0, 0) and (0, 0,
    // 0.1) add up to a total of (0.2, 0, 0.1).
    for (int pass = 0; pass < physics::kDepenetrationPasses; ++pass) {
        bool pushed = false;
        for (ColliderProxy* own : b.solids) {
            for (ColliderProxy* other : nearby) {
                if (!LayersMeet(own->layer, other->layer)) continue;
                Vec3 push;
                if (!own->world.Penetration(other->world, physics::kPenetrationSlop, push)) continue;
                // The solids move together, which keeps the body rigid and lets the next pair be
                // tested from the pushed position.
                for (ColliderProxy* c : b.solids) c->world.Translate(push);
                total += push;
                pushed = true;
            }
        }
        if (!pushed) break;
    }
    if (total == Vec3(0.0f)) return;
    Transform& t = b.body->transform();
    t.SetPosition(t.position() + total);
    // Read after SetPosition, so it is the version this push produced and not the one before it.
    b.seenVersion = t.worldVersion();
    const btTransform frame = BodyFrame(b);
    b.rb->setWorldTransform(frame);
    // A dynamic body's interpolation pose must jump along with it. A kinematic body's is left
    // behind because Bullet derives its velocity from the difference between the two poses.
    if (!b.kinematic) b.rb->setInterpolationWorldTransform(frame);
    world.updateSingleAabb(b.rb.get());
    RefreshAttached(b);
}

// After the body's object moved: its colliders' shapes, and its triggers' own objects.
void PhysicsWorld::Impl::RefreshAttached(BodyProxy& b) {
    for (ColliderProxy* c : b.solids) {
        c->world = c->collider->worldShape();
        c->seenVersion = c->collider->transform().worldVersion();
    }
    for (ColliderProxy* c : b.triggers) {
        c->world = c->collider->worldShape();
        c->seenVersion = c->collider->transform().worldVersion();
        // Solids follow the body's own Bullet object, but a trigger has a separate one, which
        // would stay at the old place if its pose and box were not set here.
        if (c->object != nullptr && c->built) {
            c->object->setWorldTransform(Pose(c->world.center, c->world.rotation));
            world.updateSingleAabb(c->object.get());
        }
    }
}

// Runs just before the Bullet step: turns what AddForce gathered into velocity, then records in
// preVelocity how fast each body enters the step.
void PhysicsWorld::Impl::ApplyPendingAndRecord(float dt) {
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        PrefetchAhead(bodies, i);
        if (i + 2 < bodies.size()) PrefetchBody(bodies[i + 2].get());
        BodyProxy& b = *bodies[i];
        Rigidbody& r = *b.body;
        if (!b.built) continue;
        if (r.hasPending_) {
            if (!b.kinematic) {
                // Velocity changes count in full, accelerations for one step: a pending velocity
                // of 2 and acceleration of 10 with dt 0.02 add 2.2.
                const Vec3 dv = r.pendingVelocity_ + r.pendingAcceleration_ * dt;
                if (IsFinite(dv)) {
                    b.rb->setLinearVelocity(b.rb->getLinearVelocity() + ToBt(dv));
                    // Bullet does not move a sleeping body, so the new velocity would have no
                    // effect without this.
                    b.rb->activate(true);
                }
            }
            // Cleared even when not applied, so a kinematic body or a non-finite sum carries
            // nothing into a later step. A body that is not built was skipped above and keeps its
            // pending values.
            r.pendingVelocity_ = Vec3(0.0f);
            r.pendingAcceleration_ = Vec3(0.0f);
            r.hasPending_ = false;
        }
        if (b.kinematic) {
            // How fast its transform carried it since the last step (contacts report it).
            const btVector3 move = b.rb->getWorldTransform().getOrigin() - b.stepOrigin;
            // A move longer than KinematicReach() counts as a jump and reports no speed; 0.1 units
            // in a dt of 0.02 reports 5 units per second.
            b.preVelocity = move.length() <= KinematicReach() ? ToVec(move / dt) : Vec3(0.0f);
        } else {
            b.preVelocity = ToVec(b.rb->getLinearVelocity());
        }
    }
}

void PhysicsWorld::Impl::WriteBack() {
    for (auto& bp : bodies) {
        BodyProxy& b = *bp;
        if (!b.built || b.kinematic || !b.rb->isActive()) continue;
        Transform& t = b.body->transform();
        const btTransform frame = b.rb->getWorldTransform();
        if (!SamePose(frame, BodyFrame(b))) {
            const Quat rot = glm::normalize(ToQuat(frame.getRotation()));
            // Bullet's origin is the centre of mass, so the rotated local offset is taken off to
            // find the object's position: origin (0, 3, 0) with comLocal (0, 1, 0) and no rotation
            // gives (0, 2, 0).
            t.SetPositionAndRotation(ToVec(frame.getOrigin()) - rot * b.comLocal, rot);
            RefreshAttached(b);
        }
        b.seenVersion = t.worldVersion();
        world.updateSingleAabb(b.rb.get());
    }
}

void PhysicsWorld::Impl::Step(float dt) {
    Sync();
    for (auto& b : bodies) {
        if (b->moved) Depenetrate(*b);
    }
    ApplyPendingAndRecord(dt);
    // Zero substeps make Bullet advance by exactly dt in one go, without splitting or saving up
    // time.
    world.stepSimulation(dt, 0, dt);
    WriteBack();
    // These origins are the starting points from which the next ApplyPendingAndRecord measures
    // kinematic movement.
    for (auto& b : bodies) {
        if (b->built) b->stepOrigin = b->rb->getWorldTransform().getOrigin();
    }
    // Read after WriteBack, so the step's own transform writes count as seen, and before
    // DeliverContacts, so changes made during delivery do not.
    seenChanges = Transform::changeCount();
    FindTouching();
    DeliverContacts();
}

}  // namespace ot
