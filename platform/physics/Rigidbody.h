#pragma once
// A physics body: mass, gravity, velocity and forces for its object and the colliders below it.

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace ot {

template <class T>
class TypeBuilder;
namespace detail {
struct BodyProxy;
}

/// How AddForce changes the velocity: Force and Acceleration act over one fixed step (Force
/// divided by the mass), Impulse and VelocityChange at once (Impulse divided by the mass).
enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

/// A dynamic body moves its transform under gravity, forces and contacts; a kinematic body
/// follows its transform and pushes dynamic bodies without being pushed. Setting the transform of
/// a dynamic body teleports it (it keeps its velocity); a kinematic body sweeps to the new pose
/// over the next step, at the speed of the move, unless the jump is too far for one step. Forces and velocity changes
/// take effect at the next fixed step. A disabled Rigidbody counts as absent: its colliders turn static. Data fields:
/// "mass", "drag", "angularDrag", "useGravity", "isKinematic", "freezeRotation".
class Rigidbody final : public Behaviour {
public:
    ~Rigidbody() override;

    float mass() const { return mass_; }
    /// Must be positive; anything else is logged and ignored.
    void SetMass(float mass);
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool on);
    bool isKinematic() const { return isKinematic_; }
    void SetKinematic(bool on);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool on);

    /// Linear velocity in world units per second; for a kinematic body, that of its last move.
    Vec3 velocity() const;
    void SetVelocity(const Vec3& v);
    /// Angular velocity in radians per second about world axes.
    Vec3 angularVelocity() const;
    void SetAngularVelocity(const Vec3& w);

    /// Ignored by kinematic bodies.
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    /// A push away from `centre`: the full `force` at the centre falling linearly to none at
    /// `radius` (radius 0: full force at any distance), measured to the body's centre of mass. The
    /// push points from the centre lowered by `upwards` to the centre of mass, so a positive
    /// `upwards` throws bodies up as well as out.
    void AddExplosionForce(float force, const Vec3& centre, float radius, float upwards = 0.0f,
                           ForceMode mode = ForceMode::Force);

    /// Centre of mass in world space (the volume-weighted centre of the body's solid colliders).
    Vec3 worldCenterOfMass() const;
    bool IsSleeping() const;
    void WakeUp();

    /// While set the body follows its transform like a kinematic one and is never pushed; movers
    /// that own the object's position (navigation agents) set it while they are enabled.
    void SetDrivenByTransform(bool on);
    bool isDrivenByTransform() const { return driven_ > 0; }

    static void Reflect(TypeBuilder<Rigidbody>& t);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void Changed();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool freezeRotation_ = false;
    int driven_ = 0;

    // Velocity while the body is not in the world, and what the next step adds.
    Vec3 velocity_{0.0f};
    Vec3 angularVelocity_{0.0f};
    Vec3 pendingVelocity_{0.0f};      // impulses and velocity changes
    Vec3 pendingAcceleration_{0.0f};  // forces (already divided by the mass) and accelerations
    bool hasPending_ = false;
    detail::BodyProxy* proxy_ = nullptr;
};

}  // namespace ot
