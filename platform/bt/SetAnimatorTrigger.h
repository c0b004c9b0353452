#pragma once
// Fires a trigger parameter of an animator.

#include "platform/anim/Animator.h"
#include "platform/bt/AnimatorParameterTask.h"

namespace ot {

/// Takes the target and the parameter name.
class SetAnimatorTrigger : public AnimatorParameterTask {
public:
    SetAnimatorTrigger() = default;

protected:
    bool Apply(Animator& animator) override { return animator.SetTrigger(paramName.Value()); }
};

}  // namespace ot
