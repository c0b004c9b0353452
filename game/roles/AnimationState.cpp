/*
 * Turns role events into animator parameters. Update passes on the moving flag, while BeHitAni
 * raises InBeHit and ActionDone lowers it.
 */
#include "game/roles/AnimationState.h"

#include "game/roles/Role.h"
#include "platform/anim/Animator.h"

namespace ot {

void AnimationState::Init(Role* role) {
    owner = role;
    aniComp = GetComponentInChildren<Animator>(true);
}

void AnimationState::Start() {
    InBeHit = false;
}

void AnimationState::Update() {
    const Role* r = owner.get();
    if (r == nullptr) return;
    const bool m = r->IsMove();
    // bMove holds the last value handled, so the animator is written only on a change.
    if (m == bMove) return;
    if (Animator* a = aniComp.get()) a->SetBool("IsMove", m);
    bMove = m;
}

void AnimationState::BeHitAni() {
    if (Animator* a = aniComp.get()) a->SetTrigger("BeHit");
    InBeHit = true;
}

void AnimationState::ActionDone() {
    if (Animator* a = aniComp.get()) a->SetTrigger("ActionDone");
    InBeHit = false;
}

void AnimationState::Dead() {
    if (Animator* a = aniComp.get()) a->SetTrigger("Dead");
}

void AnimationState::StopAni() {
    if (Animator* a = aniComp.get()) a->SetSpeed(0.0f);
    // While disabled, Update does not run, so a change in movement reaches the animator after
    // StartAni.
    SetEnabled(false);
}

void AnimationState::StartAni() {
    if (Animator* a = aniComp.get()) a->SetSpeed(1.0f);
    SetEnabled(true);
}

}  // namespace ot
