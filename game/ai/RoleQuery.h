#pragma once
// Finding a role of given camps among the colliders around a point.

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace ot {

class Collider;
class Role;
class SharedCampTypeList;

/// Shared by the range tasks.
class RoleQuery {
public:
    /// The first collider the sphere query lists (not the nearest) whose object carries a living
    /// role of one of `camps`, or null. `scratch` holds the query's colliders (kept to save allocations).
    static Role* FirstInSphere(const Vec3& centre, float radius, std::uint32_t layerMask,
                               const SharedCampTypeList& camps, std::vector<Collider*>& scratch);
};

}  // namespace ot
