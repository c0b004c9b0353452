/*
 * Interpolates one Transform property between the value Start captured and the fixed end, with
 * Read and Write picking the property by channel so that Start and Apply agree on it.
 */
#include "platform/anim/TransformTweenDriver.h"

namespace ot {

TransformTweenDriver::TransformTweenDriver(Transform& target, Channel channel, const Vec3& end, std::uint8_t axes)
    : target_(&target), channel_(channel), axes_(axes), end_(end) {}

Vec3 TransformTweenDriver::Read(const Transform& t) const {
    switch (channel_) {
        case Channel::WorldPosition:
            return t.position();
        case Channel::LocalPosition:
            return t.localPosition();
        case Channel::LocalScale:
            return t.localScale();
    }
    return Vec3(0.0f);
}

void TransformTweenDriver::Write(Transform& t, const Vec3& v) const {
    switch (channel_) {
        case Channel::WorldPosition:
            t.SetPosition(v);
            break;
        case Channel::LocalPosition:
            t.SetLocalPosition(v);
            break;
        case Channel::LocalScale:
            t.SetLocalScale(v);
            break;
    }
}

void TransformTweenDriver::Start() {
    if (Transform* t = target_.get()) start_ = Read(*t);
}

void TransformTweenDriver::Apply(float eased) {
    Transform* t = target_.get();
    if (t == nullptr) return;
    // With all three axes chosen, v is fully overwritten below, so the fresh read is skipped.
    Vec3 v = axes_ == kAll ? start_ : Read(*t);
    for (int axis = 0; axis < 3; ++axis) {
        // Bit n selects axis n: a mask of 2 is true only for axis 1, which going from 1 to 3
        // becomes 2 at eased 0.5.
        if (axes_ & (1u << axis)) v[axis] = start_[axis] + (end_[axis] - start_[axis]) * eased;
    }
    Write(*t, v);
}

}  // namespace ot
