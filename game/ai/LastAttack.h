#pragma once
// Action: keep a continuous weapon on a target while it stays in reach, swaying the aim.

#include "game/ai/SharedRoleObject.h"
#include "platform/bt/Action.h"
#include "platform/bt/TaskRegistry.h"
#include "platform/core/Math.h"

namespace ot {

/// Success at once without a target, inventory or hand prop, for a prop with a cooldown, or when
/// the target is beyond the prop's EffectDist. Otherwise the weapon keeps firing (started when it
/// is not in use) and the role aims at the target plus an offset that sweeps, at AimSpeed units a
/// second, towards points drawn within AimRange of the target on the ground. Each time a sweep
/// reaches its point the burst ends (Success) with chance StopProbability. AimRange or AimSpeed of
/// 0 or less aim straight at the target and never end at random. Ending stops the weapon.
class LastAttack : public Action {
public:
    SharedRoleObject TargetObj;
    SharedFloat AimRange;
    SharedFloat AimSpeed;
    SharedFloat StopProbability = 0.5f;

    Vec3 curAimPoint{0.0f};
    Vec3 nextAimPoint{0.0f};
    Ref<Role> ownerRole;

    LastAttack() = default;
    static void Reflect(TaskBuilder& t);

protected:
    void OnStart() override;
    TaskStatus OnUpdate() override;
    void OnEnd() override;

private:
    Vec3 DrawAimPoint() const;
};

}  // namespace ot
