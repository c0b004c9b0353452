#pragma once
// The exact world-space form of a collider (box, sphere or capsule) and the geometric tests the
// queries, the depenetration pass and the navigation bake run on it.

#include <cstdint>

#include "platform/core/Math.h"
#include "platform/physics/Bounds.h"

namespace ot {

/// A collider as it stands in the world: scaled, rotated and placed. Plain value; cheap to copy.
struct ColliderShape {
    enum class Kind : std::uint8_t { Box, Sphere, Capsule };

    Kind kind = Kind::Box;
    Vec3 center{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 halfExtents{0.5f};    // box: half sizes along its own axes
    float radius = 0.5f;       // sphere and capsule
    float halfSegment = 0.0f;  // capsule: half the distance between the centres of its end spheres
    int axis = 1;              // capsule: its own axis (0 x, 1 y, 2 z)

    static ColliderShape Box(const Vec3& center, const Quat& rotation, const Vec3& halfExtents);
    static ColliderShape Sphere(const Vec3& center, float radius);
    static ColliderShape Capsule(const Vec3& center, const Quat& rotation, float radius, float halfSegment, int axis);

    Bounds bounds() const;
    /// End points of a capsule's inner segment (both the centre for other kinds).
    void Segment(Vec3& a, Vec3& b) const;
    /// Volume, for the centre of mass of a body made of several colliders.
    float Volume() const;
    /// True when p lies inside or on the surface.
    bool Contains(const Vec3& p) const;
    /// Distance from p to the surface; 0 when p is inside.
    float DistanceTo(const Vec3& p) const;
    /// First surface hit along a ray with unit `dir` within `maxDistance`. A ray that starts inside
    /// misses, so a look from inside a body's own collider sees past it.
    bool Raycast(const Vec3& origin, const Vec3& dir, float maxDistance, float& distance, Vec3& normal) const;
    /// The shortest move of this shape that ends its overlap with `other`; false when they overlap
    /// by no more than `slop`.
    bool Penetration(const ColliderShape& other, float slop, Vec3& push) const;
    /// Moves the shape by an offset.
    void Translate(const Vec3& offset) { center += offset; }
};

}  // namespace ot
