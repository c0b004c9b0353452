#pragma once
// Condition: an object is in sight (a given one, the first of a tag, or the best on a layer mask).

#include "game/ai/AiConstants.h"
#include "game/ai/TaskLayerMask.h"
#include "platform/bt/Conditional.h"
#include "platform/bt/SharedVariable.h"
#include "platform/bt/TaskRegistry.h"

namespace ot {

/// With a targetTag, tests the first object of that tag; else targetObject when set; else the
/// objects on objectLayerMask around the role. What is seen goes to returnedObject: Success.
class BHCanSeeObject : public Conditional {
public:
    SharedGameObject targetObject;
    SharedString targetTag;
    TaskLayerMask objectLayerMask;
    TaskLayerMask ignoreLayerMask = ai::kIgnoreRaycastMask;
    SharedFloat fieldOfViewAngle = 90.0f;
    SharedFloat viewDistance = 50.0f;
    SharedVector3 offset;
    SharedVector3 targetOffset;
    SharedGameObject returnedObject;

    BHCanSeeObject() = default;
    static void Reflect(TaskBuilder& t);

protected:
    TaskStatus OnUpdate() override;
};

}  // namespace ot
