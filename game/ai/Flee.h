#pragma once
// Action: run away from an object until far enough.

#include "game/ai/NavMeshMovement.h"

namespace ot {

/// Each tick heads lookAheadDistance further away from `target`; Success once farther than
/// fleedDistance. Failure without a target.
class Flee : public NavMeshMovement {
public:
    SharedFloat fleedDistance = 10.0f;
    SharedFloat lookAheadDistance = 3.0f;
    SharedGameObject target;

    Flee() = default;
    static void Reflect(TaskBuilder& t);

protected:
    void OnStart() override;
    TaskStatus OnUpdate() override;
};

}  // namespace ot
