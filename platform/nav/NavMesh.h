#pragma once
// Questions about the navigation mesh of the current scene: nearest points, paths, rebuilding.

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace ot {

/// Where SamplePosition found the mesh.
struct NavMeshHit {
    Vec3 position{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;
    /// Area bits of the polygon found (bit 0: the walkable area).
    int mask = 0;
    bool hit = false;
};

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

/// A path as the corners an agent would walk through, start and end included.
struct NavMeshPath {
    std::vector<Vec3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
};

/// The mesh is baked when a scene loads (or at the first question in a scene built in code) from
/// the static solid colliders on the project's walkable and obstacle layers; switching such a
/// collider on or off (a level's barrier), or moving it, rebuilds the tiles under it.
class NavMesh {
public:
    /// Every area. The mesh has one area, "Walkable" (bit 0).
    static constexpr int kAllAreas = -1;

    /// The point of the mesh nearest to `point` within `maxDistance` (which may be infinite).
    static bool SamplePosition(const Vec3& point, NavMeshHit& hit, float maxDistance, int areaMask = kAllAreas);
    /// A path over the mesh between the mesh points nearest to `source` and `target`. True for a
    /// complete or partial path (one that ends as near to the target as the mesh allows).
    static bool CalculatePath(const Vec3& source, const Vec3& target, NavMeshPath& path, int areaMask = kAllAreas);
    /// Rebuilds the whole mesh from the current scene now; false (and logged) when nothing walkable exists.
    static bool Bake();
};

}  // namespace ot
