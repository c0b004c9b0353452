#pragma once
// The movement base on the role's navigation agent, shared by every movement task.

#include "game/ai/Movement.h"
#include "platform/bt/SharedVariable.h"
#include "platform/bt/TaskRegistry.h"
#include "platform/core/Ref.h"

namespace ot {

class NavMeshAgent;
class Role;

/// Input "arriveDistance" (0.2): the remaining path length at which the role has arrived.
/// Ending a task leaves the agent walking (the next movement task takes over); the completion of
/// the whole tree stops it. The role faces where it walks (the agent does not turn it).
class NavMeshMovement : public Movement {
public:
    SharedFloat arriveDistance = 0.2f;
    Ref<NavMeshAgent> agent;
    Ref<Role> ownerRole;

    static void Reflect(TaskBuilder& t);

    bool SetDestination(const Vec3& destination) override;
    /// Faces the agent's velocity on the ground (not while it is nearly still); the argument is not read.
    void UpdateRotation(bool update) override;
    bool HasPath() const override;
    Vec3 Velocity() const override;
    /// Infinite remaining distance while the path is still being planned, so never at once.
    bool HasArrived() const override;
    void Stop() override;

protected:
    NavMeshMovement() = default;
    NavMeshMovement(const NavMeshMovement&) = default;

    void OnAwake() override;
    void OnBehaviorComplete() override;
    /// The common start: the agent walks at the role's row speed, no longer turns the role, goes.
    void BaseStart();
    /// The common tick: faces the way it walks; Running.
    TaskStatus BaseTick();
};

}  // namespace ot
