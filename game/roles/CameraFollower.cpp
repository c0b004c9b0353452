#include "game/roles/CameraFollower.h"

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
    transform().SetPosition({p.x, p.y + cameraHeight, p.z});
}

void CameraFollower::FollowerRoleImmediately() {
    const Transform* target = targetTran.get();
    if (target == nullptr) return;
    const Vec3 p = target->position();
    transform().SetPosition({p.x, transform().position().y, p.z - zOffset});
}

void CameraFollower::LateUpdate() {
    const Transform* target = targetTran.get();
    if (target == nullptr) return;
    const Vec3 p = target->position();
    const Vec3 current = transform().position();
    const Vec3 desired(p.x, current.y, p.z - zOffset);
    const float dt = Time::deltaTime();
    if (dt <= 0.0f) return;  // game time stands still
    transform().SetPosition(math::SmoothDamp(current, desired, curVelocity, 5.0f * dt, dt));
}

}  // namespace ot
