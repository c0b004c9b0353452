/*
 * Forwards each static query to the live PhysicsWorld and keeps no state of its own. The
 * list-returning OverlapSphere fills a fresh vector, while the other form reuses the caller's
 * storage. Linecast becomes a ray cast of limited length.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace ot {

Rigidbody* RaycastHit::rigidbody() const {
    return collider != nullptr ? collider->attachedRigidbody() : nullptr;
}

std::vector<Collider*>& Physics::OverlapSphere(const Vec3& centre, float radius, std::uint32_t layerMask,
                                               std::vector<Collider*>& out, QueryTriggers triggers) {
    PhysicsWorld::Get().OverlapSphere(centre, radius, layerMask, triggers, out);
    return out;
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& centre, float radius, std::uint32_t layerMask,
                                              QueryTriggers triggers) {
    std::vector<Collider*> out;
    PhysicsWorld::Get().OverlapSphere(centre, radius, layerMask, triggers, out);
    return out;
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      std::uint32_t layerMask, QueryTriggers triggers) {
    return PhysicsWorld::Get().Raycast(origin, direction, maxDistance, layerMask, triggers, hit);
}

bool Physics::Linecast(const Vec3& from, const Vec3& to, RaycastHit& hit, std::uint32_t layerMask,
                       QueryTriggers triggers) {
    const Vec3 d = to - from;
    const float len = glm::length(d);
    // Rejects a zero length, and a NaN one too, before the division. From (0,0,0) to (3,0,4) the
    // length is 5 and the direction (0.6,0,0.8), so the cast stops exactly at `to`.
    if (!(len > 0.0f)) return false;
    return PhysicsWorld::Get().Raycast(from, d / len, len, layerMask, triggers, hit);
}

}  // namespace ot
