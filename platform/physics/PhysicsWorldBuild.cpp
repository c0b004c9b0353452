// PhysicsWorld: colliders and bodies built into Bullet, and transform moves carried in.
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

// Builds Bullet objects from colliders and rigidbodies and carries later transform changes into
// them. Sync drives the rest: it builds what is marked dirty, pulls moved transforms when the
// change count differs, then builds again if a pull found something that needs a new shape. A
// collider with a live body becomes a child of that body's compound or a trigger object riding
// with it; one without gets its own static object. Colliders are built before bodies, because a
// body's compound and mass centre come from its collider lists.
void PhysicsWorld::Impl::Journal(const Bounds& b, int layer) {
    if ((watchMask & (1u << layer)) == 0) return;
    // Merging leaves one entry, so the next 4095 changes are appended singly before the list is
    // merged again.
    if (changes.size() >= 4096) {
        // A flood of changes: keep one region covering them all.
        Bounds all = b;
        for (const Bounds& c : changes) all.Encapsulate(c);
        changes.clear();
        changes.push_back(all);
        return;
    }
    changes.push_back(b);
}

// Null also when the rigidbody exists but has no proxy; the collider is then built as a standalone
// object.
BodyProxy* PhysicsWorld::Impl::LiveBodyOf(const Collider& c) const {
    Rigidbody* rb = c.attachedRigidbody();
    return rb != nullptr ? rb->proxy_ : nullptr;
}

// A sleeping body would not react to a collider appearing or moving beside it until something woke
// it. The test compares boxes, so a body may be woken without touching anything.
void PhysicsWorld::Impl::WakeBodiesNear(const Bounds& b) {
    candidates.clear();
    Candidates cb;
    cb.out = &candidates;
    broadphase.aabbTest(ToBt(b.min), ToBt(b.max), cb);
    for (const ObjectInfo* info : candidates) {
        if (info->body != nullptr && info->body->rb != nullptr && !info->body->kinematic)
            info->body->rb->activate(true);
    }
}

// Works from the bounds and layer last read, so the journal gets the region the solid is leaving.
// The object must leave the Bullet world before it is freed, since the world holds a plain pointer
// to it.
void PhysicsWorld::Impl::RemoveStandalone(ColliderProxy& c) {
    if (c.built && c.object != nullptr) world.removeCollisionObject(c.object.get());
    if (c.built && c.staticSolid) Journal(c.world.bounds(), c.layer);
    c.object.reset();
    c.built = false;
    c.staticSolid = false;
}

// Losing one collider takes the whole body down; marking it makes BuildPending put it together
// again from the colliders left in its lists.
void PhysicsWorld::Impl::Detach(ColliderProxy& c) {
    if (c.body == nullptr) {
        RemoveStandalone(c);
        return;
    }
    BodyProxy& b = *c.body;
    TearDownBody(b);  // its compound refers to this collider's shape
    std::erase(b.solids, &c);
    std::erase(b.triggers, &c);
    c.object.reset();
    c.built = false;
    c.body = nullptr;
    MarkBody(b);
}

void PhysicsWorld::Impl::MarkBody(BodyProxy& b) {
    b.dirty = true;
    structureDirty = true;
}

void PhysicsWorld::Impl::MarkCollider(ColliderProxy& c) {
    c.dirty = true;
    structureDirty = true;
}

void PhysicsWorld::Impl::ReadCollider(ColliderProxy& c) {
    const Transform& t = c.collider->transform();
    c.world = c.collider->worldShape();
    c.seenVersion = t.worldVersion();
    c.seenParent = t.parent();
    c.seenScale = t.lossyScale();
    c.layer = c.collider->gameObject().layer();
    c.trigger = c.collider->isTrigger();
}

void PhysicsWorld::Impl::BuildCollider(ColliderProxy& c) {
    c.dirty = false;
    BodyProxy* body = LiveBodyOf(*c.collider);
    // Detach comes before ReadCollider so the old bounds and old layer are journaled, and before
    // the new shape is assigned, because the Bullet objects still point at the old one.
    if (c.body != nullptr || c.built) Detach(c);
    ReadCollider(c);
    c.shape = MakeShape(c.world);
    if (body != nullptr) {
        c.body = body;
        (c.trigger ? body->triggers : body->solids).push_back(&c);
        MarkBody(*body);
        return;
    }
    BuildStandalone(c, nullptr);
    c.staticSolid = !c.trigger;
    if (c.staticSolid) c.collider->transform().Watch(staticWatchId);
    if (c.staticSolid) Journal(c.world.bounds(), c.layer);
    WakeBodiesNear(c.world.bounds());
}

// A collider's own Bullet object: a static collider, or a trigger riding on `body`.
void PhysicsWorld::Impl::BuildStandalone(ColliderProxy& c, BodyProxy* body) {
    c.object = std::make_unique<btCollisionObject>();
    c.object->setCollisionShape(c.shape.get());
    c.object->setWorldTransform(Pose(c.world.center, c.world.rotation));
    c.object->setFriction(physics::kFriction);
    c.object->setRestitution(physics::kRestitution);
    int flags = c.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    flags |= body != nullptr ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    c.object->setCollisionFlags(flags);
    c.info = ObjectInfo{};
    c.info.collider = &c;
    c.info.layerBits = 1u << c.layer;
    c.info.meets = Settings().CollisionMaskOf(c.layer);
    // 0 stands for no body; the filter rejects pairs whose non-zero ids match, which keeps a
    // trigger from meeting the solids of its own body.
    c.info.bodyId = body != nullptr ? body->id : 0;
    c.info.trigger = c.trigger;
    c.info.hasBody = body != nullptr;
    c.info.dynamic = body != nullptr && !body->kinematic;
    c.info.collides = true;
    // The pair filter refuses an object without its info, so the pointer is set before the object
    // joins the world.
    c.object->setUserPointer(&c.info);
    world.addCollisionObject(c.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    // Static objects never need their bounds refreshed by the step; a body's trigger is moved by us.
    if (body == nullptr) {
        c.object->forceActivationState(ISLAND_SLEEPING);
    } else {
        c.object->forceActivationState(DISABLE_DEACTIVATION);
    }
    c.built = true;
}

// Leaves the collider lists and shapes in place, so BuildBody can start from them. The rigid body
// is freed before the compound it points to.
void PhysicsWorld::Impl::TearDownBody(BodyProxy& b) {
    if (b.rb != nullptr) {
        if (b.built) world.removeRigidBody(b.rb.get());
        // Keep the motion for the rebuilt body.
        b.body->velocity_ = ToVec(b.rb->getLinearVelocity());
        b.body->angularVelocity_ = ToVec(b.rb->getAngularVelocity());
    }
    for (ColliderProxy* t : b.triggers) {
        if (t->built && t->object != nullptr) world.removeCollisionObject(t->object.get());
        t->object.reset();
        t->built = false;
    }
    b.rb.reset();
    b.compound.reset();
    b.built = false;
}

// Bullet puts a body's origin at its centre of mass, so the pose is the transform's position
// shifted by the rotated offset. With position (2, 0, 0), no rotation and comLocal (0, 1, 0), the
// origin is (2, 1, 0).
btTransform PhysicsWorld::Impl::BodyFrame(const BodyProxy& b) const {
    const Transform& t = b.body->transform();
    const Quat r = t.rotation();
    return Pose(t.position() + r * b.comLocal, r);
}

void PhysicsWorld::Impl::BuildBody(BodyProxy& b) {
    b.dirty = false;
    TearDownBody(b);
    Rigidbody& rbc = *b.body;
    const Transform& t = rbc.transform();
    b.kinematic = rbc.isKinematic() || rbc.isDrivenByTransform();
    b.layer = rbc.gameObject().layer();
    b.seenVersion = t.worldVersion();

    // Centre of mass: the volume-weighted centre of the solid colliders.
    Vec3 com(0.0f);
    float volume = 0.0f;
    for (ColliderProxy* c : b.solids) {
        ReadCollider(*c);
        // The floor keeps a collider of zero volume in the average and the total above zero.
        // Volumes 1 at x = 0 and 3 at x = 4 give 12 / 4 = 3; with the transform unrotated at x =
        // 1, comLocal.x is 2.
        const float v = std::max(c->world.Volume(), 1e-9f);
        com += c->world.center * v;
        volume += v;
    }
    for (ColliderProxy* c : b.triggers) ReadCollider(*c);
    const Quat rot = t.rotation();
    b.comLocal = volume > 0.0f ? glm::conjugate(rot) * (com / volume - t.position()) : Vec3(0.0f);
    const btTransform frame = BodyFrame(b);
    const btTransform toLocal = frame.inverse();

    std::uint32_t layerBits = 0;
    std::uint32_t meets = 0;
    btCollisionShape* shape = nullptr;
    if (!b.solids.empty()) {
        b.compound = std::make_unique<btCompoundShape>(b.solids.size() > 4, static_cast<int>(b.solids.size()));
        // Child index equals position in solids. ColliderOf maps contacts back by that index and
        // PullCollider moves children by it, so the list must not be reordered while the compound
        // lives.
        for (ColliderProxy* c : b.solids) {
            b.compound->addChildShape(toLocal * Pose(c->world.center, c->world.rotation), c->shape.get());
            c->built = true;
            // The masks are unions over the children, so a pair can pass the filter on the
            // strength of one child; FindTouching checks layers again for each collider pair.
            layerBits |= 1u << c->layer;
            meets |= Settings().CollisionMaskOf(c->layer);
        }
        shape = b.compound.get();
    } else {
        if (b.empty == nullptr) b.empty = std::make_unique<btEmptyShape>();
        shape = b.empty.get();
    }

    const float mass = b.kinematic ? 0.0f : rbc.mass();
    btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, shape, LocalInertia(b, mass));
    ci.m_startWorldTransform = frame;
    ci.m_friction = physics::kFriction;
    ci.m_restitution = physics::kRestitution;
    ci.m_linearDamping = Damping(rbc.drag());
    ci.m_angularDamping = Damping(rbc.angularDrag());
    ci.m_linearSleepingThreshold = physics::kSleepLinearSpeed;
    ci.m_angularSleepingThreshold = physics::kSleepAngularSpeed;
    b.rb = std::make_unique<btRigidBody>(ci);
    // Without this flag addRigidBody would overwrite the body's gravity with the world's;
    // ApplyGravity sets it per body instead.
    b.rb->setFlags(b.rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (b.kinematic) {
        b.rb->setCollisionFlags(b.rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        b.rb->setActivationState(DISABLE_DEACTIVATION);
    }
    if (rbc.freezeRotation()) b.rb->setAngularFactor(0.0f);
    if (!b.kinematic && b.compound != nullptr) {
        btVector3 mn;
        btVector3 mx;
        // Measured in the body's own frame, so its current rotation does not matter. Bounds of 2 x
        // 1 x 4 give a smallest half extent of 0.5 and a swept sphere of radius 0.4.
        b.compound->getAabb(btTransform::getIdentity(), mn, mx);
        const btVector3 size = mx - mn;
        const float smallest = std::min({size.x(), size.y(), size.z()}) * 0.5f;
        b.rb->setCcdMotionThreshold(smallest * physics::kCcdMotionFraction);
        b.rb->setCcdSweptSphereRadius(smallest * 0.8f);
    }

    b.info = ObjectInfo{};
    b.info.body = &b;
    b.info.layerBits = layerBits;
    b.info.meets = meets;
    b.info.bodyId = b.id;
    b.info.hasBody = true;
    b.info.dynamic = !b.kinematic;
    b.info.collides = !b.solids.empty();
    b.rb->setUserPointer(&b.info);
    world.addRigidBody(b.rb.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    ApplyGravity(b);
    if (!b.kinematic) {
        // Brings back the motion TearDownBody saved, so a rebuild in mid-flight does not stop the
        // body.
        b.rb->setLinearVelocity(ToBt(rbc.velocity_));
        b.rb->setAngularVelocity(ToBt(rbc.freezeRotation() ? Vec3(0.0f) : rbc.angularVelocity_));
    }
    b.built = true;
    b.stepOrigin = frame.getOrigin();
    // Last, because each trigger copies the body's id and kinematic state.
    for (ColliderProxy* c : b.triggers) BuildStandalone(*c, &b);
}

void PhysicsWorld::Impl::ApplyGravity(BodyProxy& b) {
    if (b.rb == nullptr) return;
    const bool on = b.body->useGravity() && !b.kinematic;
    b.rb->setGravity(btVector3(0, on ? Settings().gravity() : 0.0f, 0));
}

void PhysicsWorld::Impl::BuildPending() {
    // Colliders first (they join or leave bodies), then the bodies they changed.
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        if (colliders[i]->dirty) BuildCollider(*colliders[i]);
    }
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        if (bodies[i]->dirty) BuildBody(*bodies[i]);
    }
    // Also clears the flag MarkBody raised during the first loop, since the second loop has
    // already built those bodies.
    structureDirty = false;
}

void PhysicsWorld::Impl::PullBody(BodyProxy& b) {
    if (!b.built) return;
    const Transform& t = b.body->transform();
    if (t.worldVersion() == b.seenVersion) return;
    b.seenVersion = t.worldVersion();
    const btTransform frame = BodyFrame(b);
    // A new version with an unchanged pose ends here, so it neither wakes the body nor counts as a
    // move.
    if (SamePose(frame, b.rb->getWorldTransform())) return;
    b.rb->setWorldTransform(frame);
    // A kinematic body keeps the pose of the last step as its start, so the step gives it
    // the velocity of the move and it sweeps dynamic bodies along. A jump too far for one
    // step, any move of a dynamic body, and the moves of a body a navigation agent drives
    // are teleports: an agent nudges what it walks into instead of sending it sliding.
    const bool sweeps = b.kinematic && !b.body->isDrivenByTransform() &&
                        (frame.getOrigin() - b.stepOrigin).length() <= KinematicReach();
    // Bullet derives a kinematic body's velocity from the difference between this transform and
    // the world transform, so making them equal gives the jump none. If the reach were 1, a move
    // of 0.8 would sweep and one of 1.5 would teleport.
    if (!sweeps) b.rb->setInterpolationWorldTransform(frame);
    if (!b.kinematic) b.rb->activate(true);
    world.updateSingleAabb(b.rb.get());
    b.moved = true;
}

void PhysicsWorld::Impl::PullCollider(ColliderProxy& c) {
    if (c.dirty) return;
    const Transform& t = c.collider->transform();
    // Tested ahead of the version, since a layer change leaves the transform alone. It needs a
    // rebuild because the layer is baked into the filter masks.
    if (c.collider->gameObject().layer() != c.layer) {
        MarkCollider(c);
        return;
    }
    if (t.worldVersion() == c.seenVersion) return;
    // Moving the object cannot handle these: a new parent may mean another body, and the shape was
    // made for the old scale.
    if (t.parent() != c.seenParent || t.lossyScale() != c.seenScale || LiveBodyOf(*c.collider) != c.body) {
        MarkCollider(c);
        return;
    }
    const Bounds before = c.world.bounds();
    c.world = c.collider->worldShape();
    c.seenVersion = t.worldVersion();
    if (c.object != nullptr && c.built) {
        c.object->setWorldTransform(Pose(c.world.center, c.world.rotation));
        world.updateSingleAabb(c.object.get());
        if (c.staticSolid) {
            Journal(before, c.layer);
            Journal(c.world.bounds(), c.layer);
            WakeBodiesNear(c.world.bounds());
        }
    } else if (c.body != nullptr && c.body->built && c.body->compound != nullptr && &t != &c.body->body->transform()) {
        // A child collider moved within its body.
        const auto& kids = c.body->solids;
        const auto it = std::find(kids.begin(), kids.end(), &c);
        if (it != kids.end()) {
            // The child pose is relative to the centre-of-mass frame, as in BuildBody, not to the
            // transform. comLocal itself is kept as it was.
            const btTransform local = BodyFrame(*c.body).inverse() * Pose(c.world.center, c.world.rotation);
            c.body->compound->updateChildTransform(static_cast<int>(it - kids.begin()), local);
            world.updateSingleAabb(c.body->rb.get());
        }
    }
}

// Bodies go first so that the box refreshed for a moved child collider is computed from the body's
// new pose.
void PhysicsWorld::Impl::PullTransforms() {
    for (auto& b : bodies) PullBody(*b);
    for (auto& c : colliders) PullCollider(*c);
    Transform::ClearMoved(watchId);
    Transform::ClearMoved(staticWatchId);
}

const Transform& PhysicsWorld::Impl::OwnerTransform(const BodyProxy& b) {
    return b.body->transform();
}
const Transform& PhysicsWorld::Impl::OwnerTransform(const ColliderProxy& c) {
    return c.collider->transform();
}

void PhysicsWorld::Impl::MarkSlots(TransformIndex& index, const std::vector<Transform*>& moved,
                                   std::vector<std::uint64_t>& marks, std::size_t slots) {
    // Grows only when the world does; the bits are all clear between pulls.
    marks.resize((slots + 63) / 64, 0);
    for (const Transform* t : moved) {
        // One object can carry several colliders, so a transform can have several entries.
        for (auto [it, end] = Range(index, t); it != end; ++it) {
            if (it->second < slots) marks[it->second / 64] |= std::uint64_t{1} << (it->second % 64);
        }
    }
}

void PhysicsWorld::Impl::PullMoved() {
    // Marking has to come before the watch is cleared, since it reads the moved list.
    MarkSlots(bodiesByTransform, moved, bodyMarks, bodies.size());
    MarkSlots(collidersByTransform, moved, colliderMarks, colliders.size());
    Transform::ClearMoved(watchId);
    Transform::ClearMoved(staticWatchId);
    // In slot order, the order of the full walk, so Bullet sees the same updates in the same order.
    TakeMarked(bodyMarks, bodies, movedBodies);
    TakeMarked(colliderMarks, colliders, movedColliders);
    // Proxies eight ahead, what they point at two ahead (by then the proxy is in).
    for (std::size_t i = 0; i < movedBodies.size(); ++i) {
        if (i + 8 < movedBodies.size()) __builtin_prefetch(movedBodies[i + 8]);
        if (i + 2 < movedBodies.size()) PrefetchBody(movedBodies[i + 2]);
        PullBody(*movedBodies[i]);
    }
    for (std::size_t i = 0; i < movedColliders.size(); ++i) {
        if (i + 8 < movedColliders.size()) __builtin_prefetch(movedColliders[i + 8]);
        if (i + 2 < movedColliders.size()) __builtin_prefetch(movedColliders[i + 2]->collider);
        PullCollider(*movedColliders[i]);
    }
}

// Both seen counters start at the largest value, so the first call takes the full walk.
void PhysicsWorld::Impl::Sync() {
    if (structureDirty) BuildPending();
    if (Transform::changeCount() != seenChanges) {
        // Only the watched transforms that changed, unless a layer was set somewhere (layers are
        // no transform's business) or there was no watcher slot to be had.
        if (watchId < 0 || GameObject::layerChanges() != seenLayerChanges) {
            seenLayerChanges = GameObject::layerChanges();
            PullTransforms();
        } else {
            PullMoved();
        }
        // A pull only marks the colliders that need rebuilding; they are built here so that Sync
        // does not return with stale shapes.
        if (structureDirty) BuildPending();
        seenChanges = Transform::changeCount();
    }
}

}  // namespace ot
