/*
 * Gives a collider its box geometry, rejecting non-finite sizes and reporting accepted ones
 * through ShapeChanged().
 */
#include "platform/physics/BoxCollider.h"

#include <cmath>

#include "platform/core/Transform.h"
#include "platform/physics/PhysicsConstants.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) {
    t.Base<Collider>().Field("size", &BoxCollider::size_);
}

void BoxCollider::SetSize(const Vec3& size) {
    if (!std::isfinite(size.x) || !std::isfinite(size.y) || !std::isfinite(size.z)) return;
    size_ = size;
    ShapeChanged();
}

ColliderShape BoxCollider::worldShape() const {
    const Transform& t = transform();
    // The absolute value keeps half extents positive under a mirrored scale or negative size, and
    // the floor stops a flat box reaching zero thickness.
    const Vec3 half = glm::max(glm::abs(size_ * t.lossyScale()) * 0.5f, Vec3(physics::kMinShapeSize));
    return ColliderShape::Box(t.TransformPoint(center_), t.rotation(), half);
}

}  // namespace ot
