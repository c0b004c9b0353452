#pragma once
// Action: walk to a point.

#include "game/ai/NavMeshMovement.h"

namespace ot {

/// Keeps the speed an earlier movement task gave the agent (or the agent's own); stops and
/// succeeds on arrival.
class MoveToPoint : public NavMeshMovement {
public:
    SharedVector3 TargetPoint;

    MoveToPoint() = default;
    static void Reflect(TaskBuilder& t);

protected:
    void OnStart() override;
    TaskStatus OnUpdate() override;
};

}  // namespace ot
