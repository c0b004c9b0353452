#pragma once
// Clears a trigger parameter of an animator that no transition has used yet.

#include "platform/anim/Animator.h"
#include "platform/bt/AnimatorParameterTask.h"

namespace ot {

/// Takes the target and the parameter name.
class ResetAnimatorTrigger : public AnimatorParameterTask {
public:
    ResetAnimatorTrigger() = default;

protected:
    bool Apply(Animator& animator) override { return animator.ResetTrigger(paramName.Value()); }
};

}  // namespace ot
