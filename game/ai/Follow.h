#pragma once
// Action: keep after a role, stopping once it comes within MoveDistance.

#include "game/ai/NavMeshMovement.h"
#include "game/ai/SharedRoleObject.h"

namespace ot {

/// Heads for the target whenever it is MoveDistance or more away; stops once when it comes
/// nearer. Always Running; Failure when there is no target to follow.
class Follow : public NavMeshMovement {
public:
    SharedRoleObject Target;
    SharedFloat MoveDistance = 2.0f;

    bool hasMoved = false;

    Follow() = default;
    static void Reflect(TaskBuilder& t);

protected:
    void OnStart() override;
    TaskStatus OnUpdate() override;
};

}  // namespace ot
