/*
 * Turns a capsule's radius, total height and axis into a world shape under the object's scale. The
 * setters refuse unusable values, then report the change through ShapeChanged().
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsConstants.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& t) {
    t.Base<Collider>()
        .Field("radius", &CapsuleCollider::radius_)
        .Field("height", &CapsuleCollider::height_)
        .Field("direction", &CapsuleCollider::direction_);
}

void CapsuleCollider::Awake() {
    // Loaded data bypasses SetDirection(), so a bad axis is logged and replaced here.
    if (direction_ < 0 || direction_ > 2) {
        Log::Error("CapsuleCollider on '", gameObject().name(), "': direction ", direction_,
                   " is not 0, 1 or 2; using 1 (y)");
        direction_ = 1;
    }
}

void CapsuleCollider::SetRadius(float radius) {
    if (!std::isfinite(radius)) return;
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (!std::isfinite(height)) return;
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) {
        Log::Error("CapsuleCollider on '", gameObject().name(), "': direction ", axis, " is not 0, 1 or 2");
        return;
    }
    direction_ = axis;
    ShapeChanged();
}

ColliderShape CapsuleCollider::worldShape() const {
    const Transform& t = transform();
    const Vec3 s = glm::abs(t.lossyScale());
    // A direction read from a data file is not range-checked there; anything odd means "y".
    const int axis = direction_ >= 0 && direction_ <= 2 ? direction_ : 1;
    // The cross-section has to stay round, so the larger scale of the two other axes sets the
    // radius.
    const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    const float r = std::max(std::abs(radius_) * across, physics::kMinShapeSize);
    // The height includes both caps, so the radius comes off each half. Radius 0.5, height 2 and
    // scale (1, 3, 2) along y give r = 1 and half = 3 - 1 = 2. A height below the diameter gives
    // 0, which leaves a sphere.
    const float half = std::max(0.0f, std::abs(height_) * s[axis] * 0.5f - r);
    return ColliderShape::Capsule(t.TransformPoint(center_), t.rotation(), r, half, axis);
}

}  // namespace ot
