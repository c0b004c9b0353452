/*
 * Drives a role's attack on a target as a loop of timed attempts. OnStart finds the role, OnUpdate
 * waits out the interval, then picks a prop, turns and uses it, and OnEnd stops the hand prop and
 * clears the target. The role's attackTarget is kept in step with TargetObj along the way.
 */
#include "game/ai/Attack.h"

#include "game/props/BaseProp.h"
#include "game/props/RolePropComponent.h"
#include "game/roles/Role.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace ot {

void Attack::Reflect(TaskBuilder& t) {
    t.Input("TargetObj", &Attack::TargetObj)
        .Input("AttackInterval", &Attack::AttackInterval)
        .Input("ChangePropRate", &Attack::ChangePropRate);
}

void Attack::OnStart() {
    ownerRole = gameObject().GetComponent<Role>();
    if (Role* r = ownerRole.get()) r->attackTarget = TargetObj.Value();
}

TaskStatus Attack::OnUpdate() {
    Role* target = TargetObj.Value().get();
    if (target == nullptr) {
        Log::Error("attack failed : target is null");
        return TaskStatus::Failure;
    }
    if (target->IsDead()) return TaskStatus::Success;
    const float now = Time::time();
    // preAttackTime outlives a restart of the task, so ending and starting again does not shorten
    // the wait: with an interval of 2 and an attempt at 10, a task restarted at 11 still waits
    // until 12.
    if (now - preAttackTime < AttackInterval.Value()) return TaskStatus::Running;
    // Stamped before the attempt, so one that fails below uses up the interval too.
    preAttackTime = now;

    Role* self = ownerRole.get();
    if (self == nullptr) return TaskStatus::Failure;
    // The target variable may have moved on to another role since the start: the bite and the
    // strike aim at attackTarget, so it follows.
    self->attackTarget = target;
    BaseProp* prop = nullptr;
    if (ChangePropRate.Value() > 0.0f && Random::value() < ChangePropRate.Value()) {
        prop = self->GetUsableProp(*target, true);
    }
    // Reached when the chance did not come up or the first try gave nothing.
    if (prop == nullptr) prop = self->GetUsableProp(*target, false);
    if (prop == nullptr) {
        Log::Error("update hand prop failed");
        return TaskStatus::Failure;
    }
    transform().LookAt(target->transform().position());
    if (!self->UseProp()) return TaskStatus::Failure;
    const BaseProp* hand = self->PropComp ? self->PropComp->CurHandProp() : nullptr;
    if (hand == nullptr || !hand->IsNoCDProp()) return TaskStatus::Running;
    return hand->IsUsing() ? TaskStatus::Failure : TaskStatus::Running;
}

// TargetObj may be bound to a tree variable, in which case other tasks reading it see null from
// here on.
void Attack::OnEnd() {
    TargetObj.SetValue(nullptr);
    Role* self = ownerRole.get();
    if (self == nullptr || !self->PropComp) return;
    if (BaseProp* hand = self->PropComp->CurHandProp()) hand->Stop();
}

}  // namespace ot
