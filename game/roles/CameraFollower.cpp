/*
 * Keeps the camera trailing its target, with the combat shake laid on top. SetTarget puts the
 * camera straight above the target, FollowerRoleImmediately jumps to the trailing spot, and
 * LateUpdate eases towards it. All of them keep shake_ equal to the offset contained in the
 * camera's position.
 */
#include "game/roles/CameraFollower.h"

#include "game/fx/CombatFeedback.h"
#include "platform/core/Time.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

void CameraFollower::Reflect(TypeBuilder<CameraFollower>& t) {
    t.Field("targetTran", &CameraFollower::targetTran).Field("cameraHeight", &CameraFollower::cameraHeight);
}

void CameraFollower::SetTarget(Transform* targetTrans) {
    targetTran = targetTrans;
    SetCameraHeight(cameraHeight);
}

void CameraFollower::SetCameraHeight(float val) {
    cameraHeight = val;
    const Transform* target = targetTran.get();
    if (target == nullptr) return;
    const Vec3 p = target->position();
    shake_ = Vec3(0.0f);
    transform().SetPosition({p.x, p.y + cameraHeight, p.z});
}

void CameraFollower::FollowerRoleImmediately() {
    const Transform* target = targetTran.get();
    if (target == nullptr) return;
    const Vec3 p = target->position();
    // Keeps the height without its shake and stands back by zOffset: a target at z = 10 puts the
    // camera at z = 7.
    transform().SetPosition({p.x, transform().position().y - shake_.y, p.z - zOffset});
    shake_ = Vec3(0.0f);
}

void CameraFollower::LateUpdate() {
    const Transform* target = targetTran.get();
    if (target == nullptr) return;
    const Vec3 p = target->position();
    const float dt = Time::deltaTime();
    // Leaving here keeps position and shake_ in step and a zero time out of the smoothing.
    if (dt <= 0.0f) return;  // game time stands still
    const Vec3 current = transform().position() - shake_;
    const Vec3 desired(p.x, current.y, p.z - zOffset);
    const CombatFeedback* fx = CombatFeedback::Instance();
    shake_ = fx != nullptr ? fx->ShakeOffset() : Vec3(0.0f);
    // The shake is added after smoothing, so it shows at full strength.
    transform().SetPosition(math::SmoothDamp(current, desired, curVelocity, 5.0f * dt, dt) + shake_);
}

}  // namespace ot
