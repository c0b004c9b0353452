#pragma once
// A character that walks the navigation mesh, steering around other agents.

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace ot {

class Rigidbody;
template <class T>
class TypeBuilder;
namespace detail {
struct AgentProxy;
}

/// An enabled agent is put on the mesh at its transform and from then on owns the object's
/// position: it moves in the engine's navigation stage, after Update. Setting the transform of an
/// enabled agent warps it there (it keeps its destination). A disabled agent leaves the transform
/// alone. A Rigidbody on the object follows the agent (as a kinematic body) while it is enabled.
/// Destinations are planned a little at a time, shared fairly among agents: `pathPending` is true
/// until the path is known, and `remainingDistance` is infinite meanwhile. When the mesh changes
/// (a barrier opens) every agent plans its destination again.
/// Data fields: "speed", "acceleration", "angularSpeed", "stoppingDistance", "radius", "height",
/// "updateRotation".
class NavMeshAgent final : public Behaviour {
public:
    ~NavMeshAgent() override;

    /// Walks to the mesh point nearest `target`; false when the agent is not on the mesh or no
    /// mesh lies near the target.
    bool SetDestination(const Vec3& target);
    /// The destination as put on the mesh (the agent's position when it has none).
    Vec3 destination() const;
    /// Forgets the destination; the agent slows to a halt.
    void ResetPath();
    /// Moves the agent to the mesh point nearest `position` at once, keeping its destination.
    bool Warp(const Vec3& position);

    bool isStopped() const { return stopped_; }
    /// A stopped agent keeps its path but slows to a halt.
    void SetStopped(bool stopped);
    bool hasPath() const;
    bool pathPending() const;
    /// True when the path found ends short of the destination (it cannot be reached).
    bool isPathPartial() const;
    /// Distance left along the path; infinite while the path is pending, 0 without a path.
    float remainingDistance() const;
    /// remainingDistance() <= distance, answered without measuring the path when the agent is
    /// plainly farther than that from its end (the arrival checks ask this every tick).
    bool remainingAtMost(float distance) const;
    Vec3 velocity() const;
    /// Whether the agent stands on the mesh (enabled and placed).
    bool isOnNavMesh() const;

    float speed() const { return speed_; }
    void SetSpeed(float speed);
    float acceleration() const { return acceleration_; }
    void SetAcceleration(float acceleration);
    float angularSpeed() const { return angularSpeed_; }
    void SetAngularSpeed(float degreesPerSecond);
    float stoppingDistance() const { return stoppingDistance_; }
    void SetStoppingDistance(float distance);
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    bool updateRotation() const { return updateRotation_; }
    /// When on, the agent turns its object (about the vertical) to face where it walks.
    void SetUpdateRotation(bool on) { updateRotation_ = on; }

    static void Reflect(TypeBuilder<NavMeshAgent>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationSystem;
    void ParamsChanged();

    float speed_ = 3.5f;
    float acceleration_ = 8.0f;
    float angularSpeed_ = 120.0f;
    float stoppingDistance_ = 0.0f;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    bool updateRotation_ = true;
    bool stopped_ = false;
    Ref<Rigidbody> body_;
    detail::AgentProxy* proxy_ = nullptr;
};

}  // namespace ot
