/*
 * Watches how far an animator state has played and notifies the AnimationState on the animator's
 * parent object.
 */
#include "game/roles/ActionDoneBehaviour.h"

#include "game/roles/AnimationState.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"

namespace ot {

void ActionDoneBehaviour::OnStateEnter(Animator& animator, const AnimatorStateInfo& info) {
    (void)animator;
    (void)info;
    bDone = false;
}

void ActionDoneBehaviour::OnStateUpdate(Animator& animator, const AnimatorStateInfo& info) {
    if (bDone || !(static_cast<double>(info.normalizedTime) > kDoneAt)) return;
    // Set before the lookups, so a missing parent or component is not searched for again until the
    // state is re-entered.
    bDone = true;
    Transform* parent = animator.transform().parent();
    if (parent == nullptr) return;
    if (AnimationState* state = parent->gameObject().GetComponent<AnimationState>()) state->ActionDone();
}

}  // namespace ot
