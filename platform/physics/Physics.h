#pragma once
// Scene queries: sphere overlaps, ray casts and line casts on layer masks.

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace ot {

class Collider;
class Rigidbody;

/// Whether a query sees trigger colliders.
enum class QueryTriggers { Ignore, Collide };

/// The nearest surface a ray or line cast met.
struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point{0.0f};
    /// Surface normal at the point, facing the ray's origin side.
    Vec3 normal{0.0f};
    /// Distance from the origin along the ray.
    float distance = 0.0f;

    Rigidbody* rigidbody() const;
};

/// Queries on the live physics world. Objects moved through their transforms are seen where they
/// are now; disabled colliders and inactive objects are never seen. A collider is on its object's
/// layer as it is at the time of the query.
///
/// Triggers: OverlapSphere sees them by default (it answers "what is here"), ray and line casts
/// ignore them by default (a pick-up or a bullet does not block a line of sight or a beam); the
/// last argument overrides either.
///
/// Order: OverlapSphere lists colliders by distance from the centre to their surface (0 for a
/// collider that contains the centre), ties by creation order; casts return the nearest hit,
/// ties by creation order. A ray that starts inside a collider does not see that collider.
class Physics {
public:
    /// Every layer except "Ignore Raycast" (layer 2, where the project settings keep it).
    static constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << 2);
    static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

    /// Fills `out` (cleared first; no allocation while it has room) and returns it.
    static std::vector<Collider*>& OverlapSphere(const Vec3& centre, float radius, std::uint32_t layerMask,
                                                 std::vector<Collider*>& out,
                                                 QueryTriggers triggers = QueryTriggers::Collide);
    /// Convenience form returning a new list.
    static std::vector<Collider*> OverlapSphere(const Vec3& centre, float radius, std::uint32_t layerMask = kAllLayers,
                                                QueryTriggers triggers = QueryTriggers::Collide);
    /// `direction` need not be unit length (a zero one finds nothing); `maxDistance` may be infinite.
    static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                        std::uint32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggers triggers = QueryTriggers::Ignore);
    /// A ray from `from` to `to`, no further.
    static bool Linecast(const Vec3& from, const Vec3& to, RaycastHit& hit,
                         std::uint32_t layerMask = kDefaultRaycastLayers,
                         QueryTriggers triggers = QueryTriggers::Ignore);
};

}  // namespace ot
