#pragma once
// Action: roam at random, around the role itself or around its attack target.

#include "game/ai/NavMeshMovement.h"

namespace ot {

/// Keeps turning its heading by random amounts (wanderRate) and walks min..maxWanderDistance
/// that way, pausing min..maxPauseDuration at each point when maxPauseDuration > 0. With IsAround
/// the centre is the role's attack target, and the task fails once that is gone or dead.
/// Always Running otherwise (a tick whose targetRetries tries all miss the mesh tries again next).
class Wander : public NavMeshMovement {
public:
    SharedBool IsAround;
    SharedFloat minWanderDistance = 5.0f;
    SharedFloat maxWanderDistance = 5.0f;
    SharedFloat wanderRate = 2.0f;
    SharedFloat minPauseDuration = 0.0f;
    SharedFloat maxPauseDuration = 0.0f;
    SharedInt targetRetries = 1;

    float pauseTime = 0.0f;
    float destinationReachTime = 0.0f;  // -1: not pausing; 0 at first, so the first arrival does not pause
    Ref<Role> aroundTarget;

    Wander() = default;
    static void Reflect(TaskBuilder& t);

protected:
    void OnStart() override;
    TaskStatus OnUpdate() override;

private:
    bool AroundTargetValid() const;
    bool TrySetTarget();
};

}  // namespace ot
