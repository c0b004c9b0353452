#pragma once
// Sets a bool parameter of an animator.

#include "platform/anim/Animator.h"
#include "platform/bt/AnimatorParameterTask.h"

namespace ot {

/// Input "value" besides the target and the parameter name.
class SetAnimatorBool : public AnimatorParameterTask {
public:
    SharedBool value = false;
    SetAnimatorBool() = default;
    static void Reflect(TaskBuilder& t) {
        AnimatorParameterTask::Reflect(t);
        t.Input("value", &SetAnimatorBool::value);
    }

protected:
    bool Apply(Animator& animator) override { return animator.SetBool(paramName.Value(), value.Value()); }
};

}  // namespace ot
