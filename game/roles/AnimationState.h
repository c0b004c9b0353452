#pragma once
// Drives a role's animator: the moving flag, hit reactions, death, and freezing during a knock-back.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ot {

class Animator;
class Role;

/// Keeps InBeHit, which blocks a role's control from a hit reaction until the next reported
/// action completion (ActionDoneBehaviour on the animator's states).
class AnimationState : public Behaviour {
public:
    bool InBeHit = false;
    Ref<Animator> aniComp;
    Ref<Role> owner;
    bool bMove = false;

    void Init(Role* role);
    void BeHitAni();
    void ActionDone();
    void Dead();
    void StopAni();
    void StartAni();

protected:
    void Start() override;
    void Update() override;
};

}  // namespace ot
