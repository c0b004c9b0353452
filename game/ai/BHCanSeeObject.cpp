/*
 * Answers whether something is in sight by handing the role's transform and the view settings to
 * MovementUtility::WithinSight. OnUpdate picks one of three ways to search, and what that search
 * returns becomes both the output variable and the task's status.
 */
#include "game/ai/BHCanSeeObject.h"

#include "game/ai/MovementUtility.h"
#include "platform/core/GameObject.h"

namespace ot {

void BHCanSeeObject::Reflect(TaskBuilder& t) {
    t.Input("targetObject", &BHCanSeeObject::targetObject)
        .Input("targetTag", &BHCanSeeObject::targetTag)
        .Input("objectLayerMask", &BHCanSeeObject::objectLayerMask)
        .Input("ignoreLayerMask", &BHCanSeeObject::ignoreLayerMask)
        .Input("fieldOfViewAngle", &BHCanSeeObject::fieldOfViewAngle)
        .Input("viewDistance", &BHCanSeeObject::viewDistance)
        .Input("offset", &BHCanSeeObject::offset)
        .Input("targetOffset", &BHCanSeeObject::targetOffset)
        .Input("returnedObject", &BHCanSeeObject::returnedObject);
}

TaskStatus BHCanSeeObject::OnUpdate() {
    GameObject* seen = nullptr;
    float angle = 0.0f;
    // The tag takes precedence even when targetObject is set, and there is no fallback between
    // them: if the tagged object is not seen, the tick fails without trying targetObject or the
    // layer mask.
    if (targetTag.Value().empty()) {
        if (GameObject* target = targetObject.Value().get()) {
            seen = MovementUtility::WithinSight(transform(), offset, fieldOfViewAngle, viewDistance, target,
                                                targetOffset, angle, ignoreLayerMask);
        } else {
            // No tag and no object: the search goes by objectLayerMask instead of testing one
            // candidate.
            seen = MovementUtility::WithinSight(transform(), offset, fieldOfViewAngle, viewDistance, objectLayerMask,
                                                targetOffset, ignoreLayerMask);
        }
    } else {
        seen = MovementUtility::WithinSight(transform(), offset, fieldOfViewAngle, viewDistance,
                                            GameObject::FindWithTag(targetTag.Value()), targetOffset, angle,
                                            ignoreLayerMask);
    }
    // Written on failure too, so an object seen on an earlier tick does not linger in the
    // variable.
    returnedObject.SetValue(seen);
    return seen != nullptr ? TaskStatus::Success : TaskStatus::Failure;
}

}  // namespace ot
