#pragma once
// Game code that listens to an animator state: entered, updated each animator step, left.

namespace ot {

class Animator;
struct AnimatorStateInfo;

/// Not a component: each animator makes one instance per state that lists the type (by its
/// StateBehaviourRegistry name) in its controller. Hooks run inside the animation stage; they may
/// set parameters (a trigger set here is seen by the next step's transitions).
class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    /// The state was entered (also the default state, when the controller is bound).
    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) {
        (void)animator;
        (void)state;
    }
    /// Every animator step while in the state, including the step that entered it; carries the
    /// normalized time reached by that step.
    virtual void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state) {
        (void)animator;
        (void)state;
    }
    /// The state is being left (a transition, a jump, or the controller being unbound).
    virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& state) {
        (void)animator;
        (void)state;
    }
};

}  // namespace ot
