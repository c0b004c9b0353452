/*
 * Lets the radius be changed and derives the world-space sphere from the current transform
 * whenever it is asked for.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/physics/PhysicsConstants.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) {
    t.Base<Collider>().Field("radius", &SphereCollider::radius_);
}

void SphereCollider::SetRadius(float radius) {
    if (!std::isfinite(radius)) return;
    radius_ = radius;
    ShapeChanged();
}

ColliderShape SphereCollider::worldShape() const {
    const Transform& t = transform();
    const Vec3 s = glm::abs(t.lossyScale());
    // Absolute values keep a mirrored scale or negative radius usable: radius 0.5 at scale (1, -3,
    // 2) gives 1.5.
    const float r = std::max(std::abs(radius_) * std::max({s.x, s.y, s.z}), physics::kMinShapeSize);
    return ColliderShape::Sphere(t.TransformPoint(center_), r);
}

}  // namespace ot
