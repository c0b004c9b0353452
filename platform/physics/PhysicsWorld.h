#pragma once
// The live physics world (Bullet underneath): keeps colliders and bodies in step with their
// transforms, runs the fixed step, delivers contacts and answers queries.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Math.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/Physics.h"

namespace ot {

class Collider;
class Rigidbody;

/// A static solid collider as the navigation bake sees it.
struct StaticGeometry {
    ColliderShape shape;
    int layer = 0;
};

/// Installed on first use (Get). Per fixed step: new and changed components are built, transform
/// moves are carried in (a body whose transform was set teleports there), bodies moved through
/// their transforms are pushed out of static and kinematic solids (so walls stop a player moved by
/// its transform), the world steps, dynamic bodies write their poses back, and contact enters are
/// delivered (each pair once when it starts to touch, to both sides, in a stable order).
///
/// Contacts need a Rigidbody: two solids report when at least one is dynamic; a pair with a
/// trigger reports when at least one side has a Rigidbody (kinematic counts). Colliders of one
/// body never meet each other. The project's layer collision matrix decides which layers meet.
class PhysicsWorld final : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    /// The running engine's world, installed on first use.
    static PhysicsWorld& Get();

    void OnFixedStep(float fixedDeltaTime) override;

    /// Brings component changes and transform moves into the world; queries and steps call it.
    /// Costs nothing when nothing changed since the last call.
    void Sync();

    std::size_t OverlapSphere(const Vec3& centre, float radius, std::uint32_t layerMask, QueryTriggers triggers,
                              std::vector<Collider*>& out);
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, std::uint32_t layerMask,
                 QueryTriggers triggers, RaycastHit& hit);

    /// Static solid colliders (no Rigidbody, not triggers) on `layerMask` whose bounds meet `region`.
    void CollectStaticGeometry(const Bounds& region, std::uint32_t layerMask, std::vector<StaticGeometry>& out);
    /// Bounds of every static solid collider on `layerMask` (empty when there is none).
    Bounds StaticGeometryBounds(std::uint32_t layerMask);
    /// From now on, remember where static solids on `layerMask` appear, vanish or move.
    void WatchStaticGeometry(std::uint32_t layerMask);
    /// Appends the regions that changed since the last call; false when none did.
    bool TakeStaticChanges(std::vector<Bounds>& out);

    std::size_t colliderCount() const;
    std::size_t bodyCount() const;

    // Called by the components.
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void MarkChanged(Collider& collider);
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    void MarkChanged(Rigidbody& body);
    Vec3 BodyVelocity(const Rigidbody& body) const;
    Vec3 BodyAngularVelocity(const Rigidbody& body) const;
    void SetBodyVelocity(Rigidbody& body, const Vec3& linear, const Vec3& angular);
    Vec3 BodyCenterOfMass(Rigidbody& body);
    bool BodySleeping(const Rigidbody& body) const;
    void WakeBody(Rigidbody& body);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace ot
