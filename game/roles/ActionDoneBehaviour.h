#pragma once
// Reports the end of an animated action (90 % of its first play) to the role's AnimationState.

#include "platform/anim/StateMachineBehaviour.h"

namespace ot {

/// Placed on the animator states whose completion ends a hit reaction or an action; reports once
/// per visit of the state.
class ActionDoneBehaviour : public StateMachineBehaviour {
public:
    bool bDone = false;

    void OnStateEnter(Animator& animator, const AnimatorStateInfo& info) override;
    void OnStateUpdate(Animator& animator, const AnimatorStateInfo& info) override;

    /// Normalized time after which an action counts as done.
    static constexpr double kDoneAt = 0.9;
};

}  // namespace ot
