#pragma once
// A box-shaped collider.

#include "platform/physics/Collider.h"

namespace ot {

/// A box of `size` (local units, scaled by the object's scale) around `center`. Data field: "size".
class BoxCollider final : public Collider {
public:
    Vec3 size() const { return size_; }
    void SetSize(const Vec3& size);
    ColliderShape worldShape() const override;

    static void Reflect(TypeBuilder<BoxCollider>& t);

private:
    Vec3 size_{1.0f};
};

}  // namespace ot
