#pragma once
// Base of the box, sphere and capsule colliders.

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/ColliderShape.h"

namespace ot {

class Rigidbody;
template <class T>
class TypeBuilder;
namespace detail {
struct ColliderProxy;
}

/// A solid or trigger volume on its object's layer that follows the object's transform and scale.
/// Without a Rigidbody on the object or an ancestor it is static (it still follows its transform);
/// with one it moves with that body. Disabling it, or deactivating or destroying its object,
/// takes it out of every query and contact at once; enabling it again while it overlaps something
/// reports a fresh enter. Data fields: "center", "isTrigger" (and each shape's own).
class Collider : public Behaviour {
public:
    ~Collider() override;

    Vec3 center() const { return center_; }
    void SetCenter(const Vec3& center);
    bool isTrigger() const { return isTrigger_; }
    /// May change at run time: a trigger made solid starts pushing and reports collisions, a solid
    /// made a trigger reports trigger enters for what it overlaps.
    void SetTrigger(bool trigger);

    /// The live Rigidbody on this object or the nearest ancestor with one; null for a static collider.
    Rigidbody* attachedRigidbody() const;
    /// World-space axis-aligned bounds, from the transform as it is now.
    Bounds bounds() const { return worldShape().bounds(); }
    /// The exact shape in the world, from the transform as it is now.
    virtual ColliderShape worldShape() const = 0;

    static void Reflect(TypeBuilder<Collider>& t);

protected:
    Collider() = default;
    void OnEnable() override;
    void OnDisable() override;
    /// Tells the physics world that the shape's own values changed.
    void ShapeChanged();

    Vec3 center_{0.0f};
    bool isTrigger_ = false;

private:
    friend class PhysicsWorld;
    detail::ColliderProxy* proxy_ = nullptr;
};

}  // namespace ot
