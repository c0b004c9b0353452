#pragma once
// A sphere-shaped collider.

#include "platform/physics/Collider.h"

namespace ot {

/// A sphere of `radius` around `center`; the radius grows with the largest axis of the object's
/// scale. Data field: "radius".
class SphereCollider final : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);
    ColliderShape worldShape() const override;

    static void Reflect(TypeBuilder<SphereCollider>& t);

private:
    float radius_ = 0.5f;
};

}  // namespace ot
