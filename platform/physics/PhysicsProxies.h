#pragma once
// Inside the physics module only: what the world keeps for each collider and body, and the
// record Bullet's objects point back to.

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/physics/ColliderShape.h"

namespace ot {

class Collider;
class Rigidbody;
class Transform;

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

inline const ObjectInfo* InfoOf(const btCollisionObject* o) {
    return static_cast<const ObjectInfo*>(o->getUserPointer());
}

// A body of `mass` turns about its compound of solids; a massless or shapeless one does not turn.
inline btVector3 LocalInertia(const BodyProxy& b, float mass) {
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

}  // namespace detail

}  // namespace ot
