#pragma once
// A convex volume as six planes, for culling meshes against a view or the shadow map's box.

#include <array>

#include "platform/core/Math.h"

namespace ot {

/// Planes as (normal, distance) with normals pointing inwards: a point p is inside a plane when
/// dot(normal, p) + distance >= 0.
struct Frustum {
    std::array<Vec4, 6> planes{};

    /// The volume that a view-projection matrix maps into clip space (GL conventions).
    static Frustum FromMatrix(const Mat4& viewProjection);
    /// False only when the sphere lies wholly outside.
    bool SphereVisible(const Vec3& centre, float radius) const;
    /// False only when the sphere, moved from `centre` along `sweep`, stays outside all the way
    /// (a shadow runs from its caster along the light).
    bool SweptSphereVisible(const Vec3& centre, const Vec3& sweep, float radius) const;
};

}  // namespace ot
