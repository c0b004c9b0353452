/*
 * Slerps a Transform from the rotation captured in Start to a fixed end, in world or local space
 * as chosen at construction.
 */
#include "platform/anim/RotationTweenDriver.h"

namespace ot {

RotationTweenDriver::RotationTweenDriver(Transform& target, const Quat& end, bool world)
    : target_(&target), end_(end), world_(world) {}

void RotationTweenDriver::Start() {
    if (Transform* t = target_.get()) start_ = world_ ? t->rotation() : t->localRotation();
}

void RotationTweenDriver::Apply(float eased) {
    Transform* t = target_.get();
    // A null target skips the step.
    if (t == nullptr) return;
    const Quat q = math::Slerp(start_, end_, eased);
    if (world_) {
        t->SetRotation(q);
    } else {
        t->SetLocalRotation(q);
    }
}

}  // namespace ot
