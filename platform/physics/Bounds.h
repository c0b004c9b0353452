#pragma once
// An axis-aligned box in world space: collider bounds, query regions, navigation tiles.

#include "platform/core/Math.h"

namespace ot {

/// Axis-aligned bounds given by their two corners; an empty box has min > max.
struct Bounds {
    Vec3 min{0.0f};
    Vec3 max{0.0f};

    static Bounds Empty() { return {Vec3(1e30f), Vec3(-1e30f)}; }
    static Bounds FromCenterExtents(const Vec3& center, const Vec3& extents) {
        return {center - extents, center + extents};
    }
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
    Vec3 extents() const { return (max - min) * 0.5f; }
    bool isEmpty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
    bool Intersects(const Bounds& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z &&
               max.z >= o.min.z;
    }
    bool Contains(const Vec3& p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
    }
    void Encapsulate(const Bounds& o) {
        min = glm::min(min, o.min);
        max = glm::max(max, o.max);
    }
    void Expand(float amount) {
        min -= Vec3(amount);
        max += Vec3(amount);
    }
};

}  // namespace ot
