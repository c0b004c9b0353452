#pragma once
// Action: walk to a role until the hand prop reaches it.

#include "game/ai/NavMeshMovement.h"
#include "game/ai/SharedRoleObject.h"

namespace ot {

/// Arrives at the hand prop's reach (the role's attack distance, along the path), following the
/// target as it moves; stops and succeeds there. Keeps the agent's current speed. Failure without
/// a target.
class MoveToTarget : public NavMeshMovement {
public:
    SharedRoleObject Target;

    MoveToTarget() = default;
    static void Reflect(TaskBuilder& t);

protected:
    void OnAwake() override;
    void OnStart() override;
    TaskStatus OnUpdate() override;

private:
    Ref<Role> ownerRole_;
};

}  // namespace ot
