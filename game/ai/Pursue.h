#pragma once
// Action: chase a role to where it is going.

#include "game/ai/NavMeshMovement.h"
#include "game/ai/SharedRoleObject.h"

namespace ot {

/// Aims at the target's position plus its movement since the previous tick times a factor:
/// targetDistPrediction while the pursuer is slow for the distance (speed <= distance /
/// targetDistPrediction), else distance / speed * targetDistPredictionMult. Success on arrival;
/// Failure without a target.
class Pursue : public NavMeshMovement {
public:
    SharedFloat targetDistPrediction = 20.0f;
    SharedFloat targetDistPredictionMult = 20.0f;
    SharedRoleObject target;

    Vec3 targetPosition{0.0f};

    Pursue() = default;
    static void Reflect(TaskBuilder& t);

protected:
    void OnStart() override;
    TaskStatus OnUpdate() override;

private:
    Vec3 Target();
};

}  // namespace ot
