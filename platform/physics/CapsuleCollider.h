#pragma once
// A capsule-shaped collider.

#include "platform/physics/Collider.h"

namespace ot {

/// A capsule of `radius` and total `height` (end caps included) along its `direction` axis
/// (0 x, 1 y, 2 z; y by default) around `center`. Data fields: "radius", "height", "direction".
class CapsuleCollider final : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    int direction() const { return direction_; }
    /// 0, 1 or 2; anything else is logged and ignored.
    void SetDirection(int axis);
    ColliderShape worldShape() const override;

    static void Reflect(TypeBuilder<CapsuleCollider>& t);

protected:
    void Awake() override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace ot
