#pragma once
// Action: roam at random until a role of one camp comes into sight.

#include "game/ai/AiConstants.h"
#include "game/ai/NavMeshMovement.h"
#include "game/ai/SharedRoleObject.h"
#include "game/ai/TaskLayerMask.h"

namespace ot {

/// Heads for a random point wanderDistance away (on the ground), a new one on each arrival, and
/// looks around with the sight test. A seen living role whose camp is exactly TargetType goes to
/// returnedObject: Success; otherwise Running.
class Search : public NavMeshMovement {
public:
    SharedFloat wanderDistance = 10.0f;
    SharedFloat wanderRate = 1.0f;
    SharedFloat fieldOfViewAngle = 90.0f;
    SharedFloat viewDistance = 30.0f;
    TaskLayerMask ignoreLayerMask = ai::kIgnoreRaycastMask;
    SharedVector3 offset;
    SharedVector3 targetOffset;
    TaskLayerMask objectLayerMask;
    SharedRoleType TargetType;
    SharedRoleObject returnedObject;

    Search() = default;
    static void Reflect(TaskBuilder& t);

protected:
    void OnStart() override;
    TaskStatus OnUpdate() override;

private:
    Vec3 RandomDestination() const;
};

}  // namespace ot
