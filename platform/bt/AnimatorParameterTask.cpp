/*
 * Looks up the animator under the target, or under the task's own object when the target is null,
 * and turns the result of the derived class's Apply into the task's status.
 */
#include "platform/bt/AnimatorParameterTask.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace ot {

TaskStatus AnimatorParameterTask::OnUpdate() {
    GameObject* target = targetGameObject.Value().get();
    if (target == nullptr) target = &gameObject();
    Animator* animator = target->GetComponentInChildren<Animator>();
    if (animator == nullptr) {
        Log::Warning(typeName(), ": no animator on '", target->name(), "' or below it");
        return TaskStatus::Failure;
    }
    return Apply(*animator) ? TaskStatus::Success : TaskStatus::Failure;
}

}  // namespace ot
