#pragma once
// Base of the standard tasks that set an animator parameter.

#include <string_view>

#include "platform/bt/Action.h"
#include "platform/bt/SharedVariable.h"
#include "platform/bt/TaskRegistry.h"

namespace ot {

class Animator;

/// Inputs "targetGameObject" (default: the runner's own object) and "paramName". The animator is
/// the first one on the target or below it. Answers Success when the parameter was set, Failure
/// (with a warning) when there is no animator or no such parameter.
class AnimatorParameterTask : public Action {
public:
    SharedGameObject targetGameObject;
    SharedString paramName;

    static void Reflect(TaskBuilder& t) {
        t.Input("targetGameObject", &AnimatorParameterTask::targetGameObject)
            .Input("paramName", &AnimatorParameterTask::paramName);
    }

protected:
    AnimatorParameterTask() = default;
    AnimatorParameterTask(const AnimatorParameterTask&) = default;
    TaskStatus OnUpdate() override;
    /// Sets the parameter on the animator found; true when it was set.
    virtual bool Apply(Animator& animator) = 0;
};

}  // namespace ot
