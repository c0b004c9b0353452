#pragma once
// Condition: an object (given, of a tag, or on a layer mask) is closer than `magnitude`.

#include <vector>

#include "game/ai/AiConstants.h"
#include "game/ai/TaskLayerMask.h"
#include "platform/bt/Conditional.h"
#include "platform/bt/SharedVariable.h"
#include "platform/bt/TaskRegistry.h"

namespace ot {

class Collider;

/// The candidates are fixed when the task starts (targetObject alone; else every object of
/// targetTag; else the objects of the colliders within `magnitude` on objectLayerMask); each tick
/// compares squared distances only. The first candidate inside (and, with lineOfSight, in sight)
/// goes to returnedObject: Success; otherwise Failure and returnedObject is left as it was.
class WithinDistance : public Conditional {
public:
    SharedGameObject targetObject;
    SharedString targetTag;
    TaskLayerMask objectLayerMask;
    SharedFloat magnitude = 5.0f;
    SharedBool lineOfSight;
    TaskLayerMask ignoreLayerMask = ai::kIgnoreRaycastMask;
    SharedVector3 offset;
    SharedVector3 targetOffset;
    SharedGameObject returnedObject;

    std::vector<Ref<GameObject>> objects;
    float sqrMagnitude = 0.0f;

    WithinDistance() = default;
    static void Reflect(TaskBuilder& t);

protected:
    void OnAwake() override;
    void OnStart() override;
    TaskStatus OnUpdate() override;

private:
    std::vector<Collider*> found_;
};

}  // namespace ot
