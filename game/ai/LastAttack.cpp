/*
 * OnUpdate checks target, inventory, hand prop and reach on each tick before it fires, moves the
 * aim offset and turns the role. OnStart clears the offset and draws the first point, so the first
 * tick already has a sweep to follow. OnEnd releases the prop if one is still in hand.
 */
#include "game/ai/LastAttack.h"

#include "game/data/PropCfg.h"
#include "game/props/BaseProp.h"
#include "game/props/RolePropComponent.h"
#include "game/roles/Role.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace ot {

void LastAttack::Reflect(TaskBuilder& t) {
    t.Input("TargetObj", &LastAttack::TargetObj)
        .Input("AimRange", &LastAttack::AimRange)
        .Input("AimSpeed", &LastAttack::AimSpeed)
        .Input("StopProbability", &LastAttack::StopProbability);
}

Vec3 LastAttack::DrawAimPoint() const {
    if (!(AimRange.Value() > 0.0f)) return Vec3(0.0f);
    const Vec2 p = Random::insideUnitCircle() * AimRange.Value();
    return {p.x, 0.0f, p.y};
}

void LastAttack::OnStart() {
    ownerRole = gameObject().GetComponent<Role>();
    if (Role* r = ownerRole.get()) r->attackTarget = TargetObj.Value();
    curAimPoint = Vec3(0.0f);
    nextAimPoint = DrawAimPoint();
}

TaskStatus LastAttack::OnUpdate() {
    Role* target = TargetObj.Value().get();
    Role* self = ownerRole.get();
    if (target == nullptr || self == nullptr || !self->PropComp) return TaskStatus::Success;
    BaseProp* hand = self->PropComp->CurHandProp();
    if (hand == nullptr || hand->Cfg == nullptr || !hand->IsNoCDProp()) return TaskStatus::Success;
    // The distance is three-dimensional, so a height difference also counts against EffectDist.
    const Vec3 here = transform().position();
    const Vec3 there = target->transform().position();
    if (glm::distance(here, there) > hand->Cfg->EffectDist) return TaskStatus::Success;

    if (!hand->IsUsing()) self->UseProp();
    bool swayEnded = false;
    if (AimRange.Value() > 0.0f && AimSpeed.Value() > 0.0f) {
        const Vec3 toNext = nextAimPoint - curAimPoint;
        const float step = AimSpeed.Value() * Time::deltaTime();
        // Landing exactly on a point that is within this frame's step prevents overshoot and keeps
        // a zero vector out of normalize. At speed 2 and a frame of 0.1 s the step is 0.2: 0.15
        // left snaps to the point, 0.5 left becomes 0.3.
        if (glm::length(toNext) <= step) {
            curAimPoint = nextAimPoint;
            nextAimPoint = DrawAimPoint();
            swayEnded = true;
        } else {
            curAimPoint += glm::normalize(toNext) * step;
        }
    } else {
        curAimPoint = Vec3(0.0f);
    }
    transform().LookAt(there + curAimPoint);
    // The chance is rolled only on a tick that finished a sweep, so it applies per sweep and not
    // per frame.
    if (swayEnded && Random::value() < StopProbability.Value()) return TaskStatus::Success;
    return TaskStatus::Running;
}

void LastAttack::OnEnd() {
    Role* self = ownerRole.get();
    if (self != nullptr && self->PropComp && self->PropComp->CurHandProp() != nullptr) self->StopUseProp();
}

}  // namespace ot
