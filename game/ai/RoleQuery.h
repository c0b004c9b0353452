#pragma once
// Finding a role of given camps among the colliders around a point.

#include <cstdint>
#include <span>

#include "game/roles/ECampType.h"
#include "platform/core/Math.h"

namespace ot {

class Role;
class SharedCampTypeList;

/// Shared by the range tasks.
class RoleQuery {
public:
    /// The first collider a sphere overlap lists (nearest surface first, not the nearest role)
    /// whose object carries a living role of one of `camps`, or null. Answered by the role grid.
    static Role* FirstInSphere(const Vec3& centre, float radius, std::uint32_t layerMask,
                               const SharedCampTypeList& camps);
    static Role* FirstInSphere(const Vec3& centre, float radius, std::uint32_t layerMask,
                               std::span<const ECampType> camps);
};

}  // namespace ot
