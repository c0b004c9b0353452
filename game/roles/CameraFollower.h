#pragma once
// The camera rig that trails the player from above and behind.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ot {

/// Follows the target's x and z with critically damped smoothing; its height is fixed when the
/// target is set, and its rotation (the tilt) comes from the layout.
class CameraFollower : public Behaviour {
public:
    Ref<Transform> targetTran;
    Vec3 curVelocity{0.0f};
    static constexpr float zOffset = 3.0f;
    float cameraHeight = 9.54f;

    void SetTarget(Transform* targetTrans);
    void SetCameraHeight(float val);
    void FollowerRoleImmediately();

    static void Reflect(TypeBuilder<CameraFollower>& t);

protected:
    void LateUpdate() override;

private:
    /// The shake added last frame, taken off again before smoothing so it never accumulates.
    Vec3 shake_{0.0f};
};

}  // namespace ot
