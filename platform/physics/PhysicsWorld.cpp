#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <iterator>
#include <limits>
#include <unordered_map>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsConstants.h"
#include "platform/physics/Rigidbody.h"

namespace ot {

namespace detail {

struct ColliderProxy;
struct BodyProxy;

// What the pair filter and the queries read from a Bullet object (its user pointer).
struct ObjectInfo {
    ColliderProxy* collider = nullptr;  // a collider's own object (static, or a body's trigger)
    BodyProxy* body = nullptr;          // a body's rigid object (its solid colliders)
    std::uint32_t layerBits = 0;        // layers of the colliders it carries
    std::uint32_t meets = 0;            // layers those colliders meet
    std::uint32_t bodyId = 0;           // the body it belongs to, 0 for none
    bool trigger = false;
    bool hasBody = false;
    bool dynamic = false;
    bool collides = false;
};

struct ColliderProxy {
    Collider* collider = nullptr;
    ObjectHandle handle;
    std::uint32_t id = 0;     // fresh on every registration, so re-enabling reports new enters
    std::uint64_t order = 0;  // creation order, for ties in query results
    BodyProxy* body = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // own object when static or a body's trigger
    ObjectInfo info;
    ColliderShape world;
    std::uint32_t seenVersion = 0;
    const Transform* seenParent = nullptr;
    Vec3 seenScale{1.0f};
    int layer = 0;
    bool trigger = false;
    bool built = false;
    bool dirty = true;
    bool staticSolid = false;  // counted as static geometry when built
    std::size_t slot = 0;
};

struct BodyProxy {
    Rigidbody* body = nullptr;
    ObjectHandle handle;
    std::uint32_t id = 0;
    std::unique_ptr<btRigidBody> rb;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    ObjectInfo info;
    std::vector<ColliderProxy*> solids;
    std::vector<ColliderProxy*> triggers;
    Vec3 comLocal{0.0f};  // centre of mass in the object's rotated frame, from its origin
    Vec3 preVelocity{0.0f};
    btVector3 stepOrigin{0, 0, 0};  // where the last step left it
    std::uint32_t seenVersion = 0;
    int layer = 0;
    bool kinematic = false;  // kinematic or driven by its transform
    bool built = false;
    bool dirty = true;
    bool moved = false;  // teleported through its transform since the last step
    std::size_t slot = 0;
};

}  // namespace detail

using detail::BodyProxy;
using detail::ColliderProxy;
using detail::ObjectInfo;

namespace {

btVector3 ToBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
Vec3 ToVec(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
Quat ToQuat(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}
btTransform Pose(const Vec3& p, const Quat& q) {
    return btTransform(ToBt(q), ToBt(p));
}

const ObjectInfo* InfoOf(const btCollisionObject* o) {
    return static_cast<const ObjectInfo*>(o->getUserPointer());
}

bool SamePose(const btTransform& a, const btTransform& b) {
    const btVector3 d = a.getOrigin() - b.getOrigin();
    if (d.length2() > physics::kPoseEpsilon * physics::kPoseEpsilon) return false;
    const btQuaternion qa = a.getRotation();
    const btQuaternion qb = b.getRotation();
    return std::abs(std::abs(qa.dot(qb)) - 1.0f) < physics::kPoseEpsilon;
}

bool IsFinite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Bullet damps by a fraction per second; the drag settings read as exponential decay rates.
float Damping(float drag) {
    return std::clamp(1.0f - std::exp(-std::max(0.0f, drag)), 0.0f, 0.999f);
}

// A body of `mass` turns about its compound of solids; a massless or shapeless one does not turn.
btVector3 LocalInertia(const BodyProxy& b, float mass) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0.0f && b.compound != nullptr) b.compound->calculateLocalInertia(mass, inertia);
    return inertia;
}

// Removes the proxy at `slot` by moving the last one into its place (each proxy knows its slot).
template <class Proxy>
void RemoveSlot(std::vector<std::unique_ptr<Proxy>>& list, std::size_t slot) {
    if (slot + 1 != list.size()) {
        list[slot] = std::move(list.back());
        list[slot]->slot = slot;
    }
    list.pop_back();
}

std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& s) {
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            return std::make_unique<btBoxShape>(ToBt(s.halfExtents));
        case ColliderShape::Kind::Sphere:
            return std::make_unique<btSphereShape>(s.radius);
        case ColliderShape::Kind::Capsule:
            if (s.halfSegment <= physics::kMinShapeSize) return std::make_unique<btSphereShape>(s.radius);
            if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(s.radius, 2.0f * s.halfSegment);
            if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(s.radius, 2.0f * s.halfSegment);
            return std::make_unique<btCapsuleShape>(s.radius, 2.0f * s.halfSegment);
    }
    return nullptr;
}

// Decides which Bullet objects may become a pair: the layer matrix, never two parts of one
// body, and only pairs that can report something (see PhysicsWorld).
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const ObjectInfo* a = InfoOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const ObjectInfo* b = InfoOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        if (a == nullptr || b == nullptr || !a->collides || !b->collides) return false;
        if (a->bodyId != 0 && a->bodyId == b->bodyId) return false;
        if ((a->meets & b->layerBits) == 0) return false;
        if (a->trigger || b->trigger) return a->hasBody || b->hasBody;
        return a->dynamic || b->dynamic;
    }
};

// Collects the Bullet objects whose broadphase boxes meet a box or a ray.
struct Candidates final : btBroadphaseRayCallback {
    std::vector<const ObjectInfo*>* out = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
        if (const ObjectInfo* info = InfoOf(static_cast<const btCollisionObject*>(proxy->m_clientObject))) {
            out->push_back(info);
        }
        return true;
    }
};

// One pair touching after a step, keyed by its two collider ids and its kind.
struct TouchingPair {
    std::uint64_t key = 0;
    const btPersistentManifold* manifold = nullptr;
    std::uint32_t body0Id = 0;  // the collider on the manifold's first object
    bool operator<(const TouchingPair& o) const { return key < o.key; }
};

struct OverlapResult {
    float distance;
    std::uint64_t order;
    Collider* collider;
};

constexpr std::uint64_t kTriggerKind = 1;

std::uint64_t PairKey(std::uint32_t a, std::uint32_t b, std::uint64_t kind) {
    const std::uint64_t lo = std::min(a, b);
    const std::uint64_t hi = std::max(a, b);
    return (lo << 33) | (hi << 1) | kind;
}

template <class F>
void Guard(const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& ex) {
        Log::Error(what, " threw: ", ex.what());
    }
}

}  // namespace

// A contact enter ready to be told, made before any hook runs (hooks may rebuild the world).
struct EnterEvent {
    ObjectHandle handleA;
    ObjectHandle handleB;
    std::uint32_t idA = 0;
    std::uint32_t idB = 0;
    bool trigger = false;
    Collision forA;
    Collision forB;
};

struct PhysicsWorld::Impl {
    PairFilter filter;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    std::vector<std::unique_ptr<ColliderProxy>> colliders;
    std::vector<std::unique_ptr<BodyProxy>> bodies;
    std::uint32_t nextId = 1;
    bool structureDirty = false;
    std::uint64_t seenChanges = std::numeric_limits<std::uint64_t>::max();

    // Reused buffers: nothing is allocated per step or per query once they have grown.
    std::vector<const ObjectInfo*> candidates;
    std::vector<OverlapResult> overlaps;
    std::vector<TouchingPair> touching;
    std::vector<TouchingPair> previous;
    std::vector<TouchingPair> entered;
    std::vector<EnterEvent> events;
    std::unordered_map<std::uint32_t, ColliderProxy*> byId;
    std::vector<ColliderProxy*> nearby;

    std::uint32_t watchMask = 0;
    std::vector<Bounds> changes;

    Impl() {
        world.getPairCache()->setOverlapFilterCallback(&filter);
        world.setForceUpdateAllAabbs(false);
        world.setGravity(btVector3(0, 0, 0));  // per body, so useGravity can switch it
        btContactSolverInfo& info = world.getSolverInfo();
        // Penetration is undone by moving positions, not by adding velocity, so pushed bodies do
        // not drift away afterwards.
        info.m_splitImpulse = 1;
        info.m_splitImpulsePenetrationThreshold = 0.0f;
    }

    ~Impl() {
        for (auto& c : colliders) {
            if (c->collider != nullptr) c->collider->proxy_ = nullptr;
            if (c->object != nullptr && c->built) world.removeCollisionObject(c->object.get());
        }
        for (auto& b : bodies) {
            if (b->body != nullptr) b->body->proxy_ = nullptr;
            if (b->rb != nullptr && b->built) world.removeRigidBody(b->rb.get());
        }
    }

    static ProjectSettings& Settings() { return Engine::Get().settings(); }
    static float KinematicReach() { return physics::kMaxKinematicSpeed * Engine::Get().clock().fixedDeltaTime; }
    static bool LayersMeet(int a, int b) { return Settings().LayersCollide(a, b); }

    // --- change journal for the navigation bake -------------------------------------------

    void Journal(const Bounds& b, int layer) {
        if ((watchMask & (1u << layer)) == 0) return;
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

    // --- building ---------------------------------------------------------------------------

    BodyProxy* LiveBodyOf(const Collider& c) const {
        Rigidbody* rb = c.attachedRigidbody();
        return rb != nullptr ? rb->proxy_ : nullptr;
    }

    void WakeBodiesNear(const Bounds& b) {
        candidates.clear();
        Candidates cb;
        cb.out = &candidates;
        broadphase.aabbTest(ToBt(b.min), ToBt(b.max), cb);
        for (const ObjectInfo* info : candidates) {
            if (info->body != nullptr && info->body->rb != nullptr && !info->body->kinematic)
                info->body->rb->activate(true);
        }
    }

    void RemoveStandalone(ColliderProxy& c) {
        if (c.built && c.object != nullptr) world.removeCollisionObject(c.object.get());
        if (c.built && c.staticSolid) Journal(c.world.bounds(), c.layer);
        c.object.reset();
        c.built = false;
        c.staticSolid = false;
    }

    void Detach(ColliderProxy& c) {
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

    void MarkBody(BodyProxy& b) {
        b.dirty = true;
        structureDirty = true;
    }

    void MarkCollider(ColliderProxy& c) {
        c.dirty = true;
        structureDirty = true;
    }

    void ReadCollider(ColliderProxy& c) {
        const Transform& t = c.collider->transform();
        c.world = c.collider->worldShape();
        c.seenVersion = t.worldVersion();
        c.seenParent = t.parent();
        c.seenScale = t.lossyScale();
        c.layer = c.collider->gameObject().layer();
        c.trigger = c.collider->isTrigger();
    }

    void BuildCollider(ColliderProxy& c) {
        c.dirty = false;
        BodyProxy* body = LiveBodyOf(*c.collider);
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
        if (c.staticSolid) Journal(c.world.bounds(), c.layer);
        WakeBodiesNear(c.world.bounds());
    }

    // A collider's own Bullet object: a static collider, or a trigger riding on `body`.
    void BuildStandalone(ColliderProxy& c, BodyProxy* body) {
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
        c.info.bodyId = body != nullptr ? body->id : 0;
        c.info.trigger = c.trigger;
        c.info.hasBody = body != nullptr;
        c.info.dynamic = body != nullptr && !body->kinematic;
        c.info.collides = true;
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

    void TearDownBody(BodyProxy& b) {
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

    btTransform BodyFrame(const BodyProxy& b) const {
        const Transform& t = b.body->transform();
        const Quat r = t.rotation();
        return Pose(t.position() + r * b.comLocal, r);
    }

    void BuildBody(BodyProxy& b) {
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
            for (ColliderProxy* c : b.solids) {
                b.compound->addChildShape(toLocal * Pose(c->world.center, c->world.rotation), c->shape.get());
                c->built = true;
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
        b.rb->setFlags(b.rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        if (b.kinematic) {
            b.rb->setCollisionFlags(b.rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            b.rb->setActivationState(DISABLE_DEACTIVATION);
        }
        if (rbc.freezeRotation()) b.rb->setAngularFactor(0.0f);
        if (!b.kinematic && b.compound != nullptr) {
            btVector3 mn;
            btVector3 mx;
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
            b.rb->setLinearVelocity(ToBt(rbc.velocity_));
            b.rb->setAngularVelocity(ToBt(rbc.freezeRotation() ? Vec3(0.0f) : rbc.angularVelocity_));
        }
        b.built = true;
        b.stepOrigin = frame.getOrigin();
        for (ColliderProxy* c : b.triggers) BuildStandalone(*c, &b);
    }

    void ApplyGravity(BodyProxy& b) {
        if (b.rb == nullptr) return;
        const bool on = b.body->useGravity() && !b.kinematic;
        b.rb->setGravity(btVector3(0, on ? Settings().gravity() : 0.0f, 0));
    }

    void BuildPending() {
        // Colliders first (they join or leave bodies), then the bodies they changed.
        for (std::size_t i = 0; i < colliders.size(); ++i) {
            if (colliders[i]->dirty) BuildCollider(*colliders[i]);
        }
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            if (bodies[i]->dirty) BuildBody(*bodies[i]);
        }
        structureDirty = false;
    }

    // --- carrying transform moves in --------------------------------------------------------

    void PullTransforms() {
        for (auto& bp : bodies) {
            BodyProxy& b = *bp;
            if (!b.built) continue;
            const Transform& t = b.body->transform();
            if (t.worldVersion() == b.seenVersion) continue;
            b.seenVersion = t.worldVersion();
            const btTransform frame = BodyFrame(b);
            if (SamePose(frame, b.rb->getWorldTransform())) continue;
            b.rb->setWorldTransform(frame);
            // A kinematic body keeps the pose of the last step as its start, so the step gives it
            // the velocity of the move and it sweeps dynamic bodies along. A jump too far for one
            // step, any move of a dynamic body, and the moves of a body a navigation agent drives
            // are teleports: an agent nudges what it walks into instead of sending it sliding.
            const bool sweeps = b.kinematic && !b.body->isDrivenByTransform() &&
                                (frame.getOrigin() - b.stepOrigin).length() <= KinematicReach();
            if (!sweeps) b.rb->setInterpolationWorldTransform(frame);
            if (!b.kinematic) b.rb->activate(true);
            world.updateSingleAabb(b.rb.get());
            b.moved = true;
        }
        for (auto& cp : colliders) {
            ColliderProxy& c = *cp;
            if (c.dirty) continue;
            const Transform& t = c.collider->transform();
            if (c.collider->gameObject().layer() != c.layer) {
                MarkCollider(c);
                continue;
            }
            if (t.worldVersion() == c.seenVersion) continue;
            if (t.parent() != c.seenParent || t.lossyScale() != c.seenScale || LiveBodyOf(*c.collider) != c.body) {
                MarkCollider(c);
                continue;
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
            } else if (c.body != nullptr && c.body->built && c.body->compound != nullptr &&
                       &t != &c.body->body->transform()) {
                // A child collider moved within its body.
                const auto& kids = c.body->solids;
                const auto it = std::find(kids.begin(), kids.end(), &c);
                if (it != kids.end()) {
                    const btTransform local = BodyFrame(*c.body).inverse() * Pose(c.world.center, c.world.rotation);
                    c.body->compound->updateChildTransform(static_cast<int>(it - kids.begin()), local);
                    world.updateSingleAabb(c.body->rb.get());
                }
            }
        }
    }

    void Sync() {
        if (structureDirty) BuildPending();
        if (Transform::changeCount() != seenChanges) {
            PullTransforms();
            if (structureDirty) BuildPending();
            seenChanges = Transform::changeCount();
        }
    }

    // --- the step ---------------------------------------------------------------------------

    // Pushes a body that was moved through its transform out of static and kinematic solids.
    void Depenetrate(BodyProxy& b) {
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
            if (info->collider != nullptr && !info->hasBody && !info->trigger) {
                nearby.push_back(info->collider);
            } else if (info->body != nullptr && info->body != &b && info->body->kinematic) {
                nearby.insert(nearby.end(), info->body->solids.begin(), info->body->solids.end());
            }
        }
        if (nearby.empty()) return;
        Vec3 total(0.0f);
        for (int pass = 0; pass < physics::kDepenetrationPasses; ++pass) {
            bool pushed = false;
            for (ColliderProxy* own : b.solids) {
                for (ColliderProxy* other : nearby) {
                    if (!LayersMeet(own->layer, other->layer)) continue;
                    Vec3 push;
                    if (!own->world.Penetration(other->world, physics::kPenetrationSlop, push)) continue;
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
        b.seenVersion = t.worldVersion();
        const btTransform frame = BodyFrame(b);
        b.rb->setWorldTransform(frame);
        if (!b.kinematic) b.rb->setInterpolationWorldTransform(frame);
        world.updateSingleAabb(b.rb.get());
        RefreshAttached(b);
    }

    // After the body's object moved: its colliders' shapes, and its triggers' own objects.
    void RefreshAttached(BodyProxy& b) {
        for (ColliderProxy* c : b.solids) {
            c->world = c->collider->worldShape();
            c->seenVersion = c->collider->transform().worldVersion();
        }
        for (ColliderProxy* c : b.triggers) {
            c->world = c->collider->worldShape();
            c->seenVersion = c->collider->transform().worldVersion();
            if (c->object != nullptr && c->built) {
                c->object->setWorldTransform(Pose(c->world.center, c->world.rotation));
                world.updateSingleAabb(c->object.get());
            }
        }
    }

    void ApplyPendingAndRecord(float dt) {
        for (auto& bp : bodies) {
            BodyProxy& b = *bp;
            Rigidbody& r = *b.body;
            if (!b.built) continue;
            if (r.hasPending_) {
                if (!b.kinematic) {
                    const Vec3 dv = r.pendingVelocity_ + r.pendingAcceleration_ * dt;
                    if (IsFinite(dv)) {
                        b.rb->setLinearVelocity(b.rb->getLinearVelocity() + ToBt(dv));
                        b.rb->activate(true);
                    }
                }
                r.pendingVelocity_ = Vec3(0.0f);
                r.pendingAcceleration_ = Vec3(0.0f);
                r.hasPending_ = false;
            }
            if (b.kinematic) {
                // How fast its transform carried it since the last step (contacts report it).
                const btVector3 move = b.rb->getWorldTransform().getOrigin() - b.stepOrigin;
                b.preVelocity = move.length() <= KinematicReach() ? ToVec(move / dt) : Vec3(0.0f);
            } else {
                b.preVelocity = ToVec(b.rb->getLinearVelocity());
            }
        }
    }

    void WriteBack() {
        for (auto& bp : bodies) {
            BodyProxy& b = *bp;
            if (!b.built || b.kinematic || !b.rb->isActive()) continue;
            Transform& t = b.body->transform();
            const btTransform frame = b.rb->getWorldTransform();
            if (!SamePose(frame, BodyFrame(b))) {
                const Quat rot = glm::normalize(ToQuat(frame.getRotation()));
                t.SetPositionAndRotation(ToVec(frame.getOrigin()) - rot * b.comLocal, rot);
                RefreshAttached(b);
            }
            b.seenVersion = t.worldVersion();
            world.updateSingleAabb(b.rb.get());
        }
    }

    ColliderProxy* ColliderOf(const ObjectInfo* info, int index) const {
        if (info == nullptr) return nullptr;
        if (info->collider != nullptr) return info->collider;
        if (info->body == nullptr) return nullptr;
        const auto& kids = info->body->solids;
        if (index >= 0 && static_cast<std::size_t>(index) < kids.size()) return kids[static_cast<std::size_t>(index)];
        return kids.size() == 1 ? kids[0] : nullptr;
    }

    void FindTouching() {
        touching.clear();
        const int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const ObjectInfo* ia = InfoOf(m->getBody0());
            const ObjectInfo* ib = InfoOf(m->getBody1());
            for (int j = 0; j < m->getNumContacts(); ++j) {
                const btManifoldPoint& p = m->getContactPoint(j);
                if (p.getDistance() > physics::kContactOffset) continue;
                ColliderProxy* ca = ColliderOf(ia, p.m_index0);
                ColliderProxy* cb = ColliderOf(ib, p.m_index1);
                if (ca == nullptr || cb == nullptr || ca == cb || !LayersMeet(ca->layer, cb->layer)) continue;
                const std::uint64_t kind = ca->trigger || cb->trigger ? kTriggerKind : 0;
                touching.push_back({PairKey(ca->id, cb->id, kind), m, ca->id});
            }
        }
        std::sort(touching.begin(), touching.end());
        touching.erase(std::unique(touching.begin(), touching.end(),
                                   [](const TouchingPair& a, const TouchingPair& b) { return a.key == b.key; }),
                       touching.end());
        entered.clear();
        std::set_difference(touching.begin(), touching.end(), previous.begin(), previous.end(),
                            std::back_inserter(entered));
        previous.swap(touching);
    }

    // The collider registered under `id`, or null when it has gone since the step.
    static ColliderProxy* Resolve(ObjectHandle h, std::uint32_t id) {
        auto* c = dynamic_cast<Collider*>(Object::Resolve(h));
        if (c == nullptr || c->proxy_ == nullptr || c->proxy_->id != id) return nullptr;
        return c->proxy_;
    }

    // The hook may switch the receiver off, which frees its proxy: the body's object is read first.
    static void Tell(ColliderProxy& receiver, auto&& send) {
        GameObject& go = receiver.collider->gameObject();
        const Ref<GameObject> owner = receiver.body != nullptr ? &receiver.body->body->gameObject() : nullptr;
        send(go);
        if (GameObject* o = owner.get(); o != nullptr && o != &go) send(*o);
    }

    Collision MakeCollision(const TouchingPair& pair, ColliderProxy& self, ColliderProxy& other) const {
        Collision c;
        c.collider = other.collider;
        c.gameObject = &other.collider->gameObject();
        c.rigidbody = other.body != nullptr ? other.body->body : nullptr;
        const Vec3 vSelf = self.body != nullptr ? self.body->preVelocity : Vec3(0.0f);
        const Vec3 vOther = other.body != nullptr ? other.body->preVelocity : Vec3(0.0f);
        c.relativeVelocity = vOther - vSelf;
        const bool selfIsBody0 = pair.body0Id == self.id;
        const btPersistentManifold* m = pair.manifold;
        const ObjectInfo* i0 = InfoOf(m->getBody0());
        const ObjectInfo* i1 = InfoOf(m->getBody1());
        for (int j = 0; j < m->getNumContacts() && c.contactCount < static_cast<int>(c.contacts.size()); ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            if (p.getDistance() > physics::kContactOffset) continue;
            if (ColliderOf(i0, p.m_index0) != (selfIsBody0 ? &self : &other) ||
                ColliderOf(i1, p.m_index1) != (selfIsBody0 ? &other : &self)) {
                continue;
            }
            ContactPoint& cp = c.contacts[static_cast<std::size_t>(c.contactCount++)];
            cp.point = ToVec((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
            // Bullet's normal points from the second object to the first.
            cp.normal = ToVec(selfIsBody0 ? p.m_normalWorldOnB : -p.m_normalWorldOnB);
            cp.separation = p.getDistance();
            cp.thisCollider = self.collider;
            cp.otherCollider = other.collider;
        }
        return c;
    }

    void DeliverContacts() {
        events.clear();
        for (const TouchingPair& pair : entered) {
            EnterEvent e;
            e.idA = static_cast<std::uint32_t>(pair.key >> 33);
            e.idB = static_cast<std::uint32_t>((pair.key >> 1) & 0xFFFFFFFFu);
            const auto a = byId.find(e.idA);
            const auto b = byId.find(e.idB);
            if (a == byId.end() || b == byId.end()) continue;
            e.handleA = a->second->handle;
            e.handleB = b->second->handle;
            e.trigger = (pair.key & kTriggerKind) != 0;
            if (!e.trigger) {
                e.forA = MakeCollision(pair, *a->second, *b->second);
                e.forB = MakeCollision(pair, *b->second, *a->second);
            }
            events.push_back(e);
        }
        entered.clear();
        // A hook may disable, destroy or add colliders: each side is looked up again before it is told.
        for (std::size_t i = 0; i < events.size(); ++i) {
            const EnterEvent& e = events[i];
            for (int side = 0; side < 2; ++side) {
                ColliderProxy* self = Resolve(side == 0 ? e.handleA : e.handleB, side == 0 ? e.idA : e.idB);
                ColliderProxy* other = Resolve(side == 0 ? e.handleB : e.handleA, side == 0 ? e.idB : e.idA);
                if (self == nullptr || other == nullptr) break;
                if (e.trigger) {
                    Collider& with = *other->collider;
                    Guard("OnTriggerEnter", [&] { Tell(*self, [&](GameObject& go) { go.SendTriggerEnter(with); }); });
                } else {
                    const Collision& c = side == 0 ? e.forA : e.forB;
                    Guard("OnCollisionEnter", [&] { Tell(*self, [&](GameObject& go) { go.SendCollisionEnter(c); }); });
                }
            }
        }
        events.clear();
    }

    void Step(float dt) {
        Sync();
        for (auto& b : bodies) {
            if (b->moved) Depenetrate(*b);
        }
        ApplyPendingAndRecord(dt);
        world.stepSimulation(dt, 0, dt);
        WriteBack();
        for (auto& b : bodies) {
            if (b->built) b->stepOrigin = b->rb->getWorldTransform().getOrigin();
        }
        seenChanges = Transform::changeCount();
        FindTouching();
        DeliverContacts();
    }
};

// --- PhysicsWorld -----------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Get() {
    return Engine::Get().GetOrAddSystem<PhysicsWorld>();
}

void PhysicsWorld::OnFixedStep(float fixedDeltaTime) {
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
    proxy->id = impl_->nextId++;
    proxy->order = collider.instanceId();
    proxy->slot = impl_->colliders.size();
    collider.proxy_ = proxy.get();
    impl_->byId[proxy->id] = proxy.get();
    impl_->colliders.push_back(std::move(proxy));
    impl_->structureDirty = true;
}

void PhysicsWorld::Unregister(Collider& collider) {
    ColliderProxy* c = collider.proxy_;
    if (c == nullptr) return;
    impl_->Detach(*c);
    impl_->byId.erase(c->id);
    collider.proxy_ = nullptr;
    RemoveSlot(impl_->colliders, c->slot);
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
    impl_->bodies.push_back(std::move(proxy));
    impl_->structureDirty = true;
    // Colliders below it may now belong to it.
    std::vector<Collider*> below;
    body.gameObject().GetComponentsInChildren(below, true);
    for (Collider* c : below) {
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
            c->body = nullptr;
            c->built = false;
            impl_->MarkCollider(*c);
        }
    }
    body.proxy_ = nullptr;
    RemoveSlot(impl_->bodies, b->slot);
}

void PhysicsWorld::MarkChanged(Rigidbody& body) {
    if (body.proxy_ == nullptr) return;
    BodyProxy& b = *body.proxy_;
    const bool kinematic = body.isKinematic() || body.isDrivenByTransform();
    if (b.built && kinematic == b.kinematic) {
        // Gravity and damping change in place; only the kind of body needs a rebuild.
        impl_->ApplyGravity(b);
        const float mass = kinematic ? 0.0f : body.mass();
        if (!kinematic) b.rb->setMassProps(mass, LocalInertia(b, mass));
        b.rb->setAngularFactor(body.freezeRotation() ? 0.0f : 1.0f);
        if (body.freezeRotation()) b.rb->setAngularVelocity(btVector3(0, 0, 0));
        b.rb->setDamping(Damping(body.drag()), Damping(body.angularDrag()));
        b.rb->updateInertiaTensor();
        b.rb->activate(true);
        return;
    }
    impl_->MarkBody(b);
}

Vec3 PhysicsWorld::BodyVelocity(const Rigidbody& body) const {
    const BodyProxy* b = body.proxy_;
    if (b == nullptr || !b->built) return body.isKinematic() ? Vec3(0.0f) : body.velocity_;
    return ToVec(b->rb->getLinearVelocity());
}

Vec3 PhysicsWorld::BodyAngularVelocity(const Rigidbody& body) const {
    const BodyProxy* b = body.proxy_;
    if (b == nullptr || !b->built) return body.isKinematic() ? Vec3(0.0f) : body.angularVelocity_;
    return ToVec(b->rb->getAngularVelocity());
}

void PhysicsWorld::SetBodyVelocity(Rigidbody& body, const Vec3& linear, const Vec3& angular) {
    body.velocity_ = linear;
    body.angularVelocity_ = angular;
    BodyProxy* b = body.proxy_;
    if (b == nullptr || !b->built || b->kinematic) return;
    b->rb->setLinearVelocity(ToBt(linear));
    b->rb->setAngularVelocity(ToBt(body.freezeRotation() ? Vec3(0.0f) : angular));
    b->rb->activate(true);
}

Vec3 PhysicsWorld::BodyCenterOfMass(Rigidbody& body) {
    Sync();
    const BodyProxy* b = body.proxy_;
    if (b == nullptr || !b->built) return body.transform().position();
    return ToVec(b->rb->getCenterOfMassPosition());
}

bool PhysicsWorld::BodySleeping(const Rigidbody& body) const {
    const BodyProxy* b = body.proxy_;
    return b != nullptr && b->built && !b->kinematic && !b->rb->isActive();
}

void PhysicsWorld::WakeBody(Rigidbody& body) {
    BodyProxy* b = body.proxy_;
    if (b != nullptr && b->built && !b->kinematic) b->rb->activate(true);
}

// --- queries ----------------------------------------------------------------------------------

namespace {
bool Wanted(const ColliderProxy& c, std::uint32_t mask, QueryTriggers triggers) {
    if (!c.built) return false;
    if (c.trigger && triggers == QueryTriggers::Ignore) return false;
    return (mask & (1u << c.collider->gameObject().layer())) != 0;
}
}  // namespace

std::size_t PhysicsWorld::OverlapSphere(const Vec3& centre, float radius, std::uint32_t layerMask,
                                        QueryTriggers triggers, std::vector<Collider*>& out) {
    out.clear();
    if (!IsFinite(centre) || !std::isfinite(radius) || radius < 0.0f) return 0;
    Impl& s = *impl_;
    s.Sync();
    s.candidates.clear();
    Candidates cb;
    cb.out = &s.candidates;
    s.broadphase.aabbTest(ToBt(centre - Vec3(radius)), ToBt(centre + Vec3(radius)), cb);
    s.overlaps.clear();
    auto test = [&](ColliderProxy& c) {
        if (!Wanted(c, layerMask, triggers)) return;
        const float d = c.world.DistanceTo(centre);
        if (d <= radius) s.overlaps.push_back({d, c.order, c.collider});
    };
    for (const ObjectInfo* info : s.candidates) {
        if (info->collider != nullptr) {
            test(*info->collider);
        } else if (info->body != nullptr) {
            for (ColliderProxy* c : info->body->solids) test(*c);
        }
    }
    std::sort(s.overlaps.begin(), s.overlaps.end(), [](const OverlapResult& a, const OverlapResult& b) {
        return a.distance < b.distance || (a.distance == b.distance && a.order < b.order);
    });
    for (const OverlapResult& r : s.overlaps) out.push_back(r.collider);
    return out.size();
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, std::uint32_t layerMask,
                           QueryTriggers triggers, RaycastHit& hit) {
    const float len = glm::length(direction);
    if (!IsFinite(origin) || !std::isfinite(len) || len < 1e-8f || std::isnan(maxDistance) || maxDistance <= 0.0f) {
        return false;
    }
    const Vec3 dir = direction / len;
    const float reach = std::min(maxDistance, physics::kMaxQueryDistance);
    Impl& s = *impl_;
    s.Sync();
    s.candidates.clear();
    Candidates cb;
    cb.out = &s.candidates;
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * reach);
    for (int i = 0; i < 3; ++i) {
        cb.m_rayDirectionInverse[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
        cb.m_signs[i] = cb.m_rayDirectionInverse[i] < 0.0f;
    }
    cb.m_lambda_max = reach;
    s.broadphase.rayTest(from, to, cb);
    float best = reach;
    std::uint64_t bestOrder = std::numeric_limits<std::uint64_t>::max();
    ColliderProxy* bestCollider = nullptr;
    Vec3 bestNormal(0.0f);
    auto test = [&](ColliderProxy& c) {
        if (!Wanted(c, layerMask, triggers)) return;
        float t = 0.0f;
        Vec3 n;
        if (!c.world.Raycast(origin, dir, best, t, n)) return;
        if (t < best || (t == best && c.order < bestOrder)) {
            best = t;
            bestOrder = c.order;
            bestCollider = &c;
            bestNormal = n;
        }
    };
    for (const ObjectInfo* info : s.candidates) {
        if (info->collider != nullptr) {
            test(*info->collider);
        } else if (info->body != nullptr) {
            for (ColliderProxy* c : info->body->solids) test(*c);
        }
    }
    if (bestCollider == nullptr) return false;
    hit.collider = bestCollider->collider;
    hit.distance = best;
    hit.point = origin + dir * best;
    hit.normal = bestNormal;
    return true;
}

// --- static geometry for the navigation bake ---------------------------------------------------

void PhysicsWorld::CollectStaticGeometry(const Bounds& region, std::uint32_t layerMask,
                                         std::vector<StaticGeometry>& out) {
    Impl& s = *impl_;
    s.Sync();
    s.candidates.clear();
    Candidates cb;
    cb.out = &s.candidates;
    s.broadphase.aabbTest(ToBt(region.min), ToBt(region.max), cb);
    for (const ObjectInfo* info : s.candidates) {
        const ColliderProxy* c = info->collider;
        if (c == nullptr || !c->staticSolid || (layerMask & (1u << c->layer)) == 0) continue;
        if (!c->world.bounds().Intersects(region)) continue;
        out.push_back({c->world, c->layer});
    }
    // Broadphase order depends on its tree; callers want the same geometry in the same order.
    std::sort(out.begin(), out.end(), [](const StaticGeometry& a, const StaticGeometry& b) {
        const Vec3 ca = a.shape.center;
        const Vec3 cb2 = b.shape.center;
        if (ca.x != cb2.x) return ca.x < cb2.x;
        if (ca.z != cb2.z) return ca.z < cb2.z;
        return ca.y < cb2.y;
    });
}

Bounds PhysicsWorld::StaticGeometryBounds(std::uint32_t layerMask) {
    Impl& s = *impl_;
    s.Sync();
    Bounds all = Bounds::Empty();
    for (const auto& c : s.colliders) {
        if (c->staticSolid && (layerMask & (1u << c->layer)) != 0) all.Encapsulate(c->world.bounds());
    }
    return all;
}

void PhysicsWorld::WatchStaticGeometry(std::uint32_t layerMask) {
    impl_->watchMask |= layerMask;
}

bool PhysicsWorld::TakeStaticChanges(std::vector<Bounds>& out) {
    impl_->Sync();
    if (impl_->changes.empty()) return false;
    out.insert(out.end(), impl_->changes.begin(), impl_->changes.end());
    impl_->changes.clear();
    return true;
}

}  // namespace ot
