#pragma once
// Sets a float parameter of an animator.

#include "platform/anim/Animator.h"
#include "platform/bt/AnimatorParameterTask.h"

namespace ot {

/// Input "value" besides the target and the parameter name.
class SetAnimatorFloat : public AnimatorParameterTask {
public:
    SharedFloat value = 0.0f;
    SetAnimatorFloat() = default;
    static void Reflect(TaskBuilder& t) {
        AnimatorParameterTask::Reflect(t);
        t.Input("value", &SetAnimatorFloat::value);
    }

protected:
    bool Apply(Animator& animator) override { return animator.SetFloat(paramName.Value(), value.Value()); }
};

}  // namespace ot
