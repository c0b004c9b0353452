#include "platform/anim/AnimationClip.h"

#include <algorithm>

namespace ot {

namespace {

// Index of the last key at or before `time` (0 before the first key).
template <class K>
std::size_t KeyBefore(const std::vector<K>& keys, float time) {
    const auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const K& k) { return t < k.time; });
    return it == keys.begin() ? 0 : static_cast<std::size_t>(it - keys.begin()) - 1;
}

template <class K>
float Fraction(const K& a, const K& b, float time) {
    const float span = b.time - a.time;
    return span > 0.0f ? std::clamp((time - a.time) / span, 0.0f, 1.0f) : 0.0f;
}

Vec3 SampleVec3(const std::vector<Vec3Key>& keys, float time) {
    const std::size_t i = KeyBefore(keys, time);
    if (i + 1 >= keys.size() || time <= keys[i].time) return keys[i].value;
    const float f = Fraction(keys[i], keys[i + 1], time);
    return keys[i].value + (keys[i + 1].value - keys[i].value) * f;
}

Quat SampleQuat(const std::vector<QuatKey>& keys, float time) {
    const std::size_t i = KeyBefore(keys, time);
    if (i + 1 >= keys.size() || time <= keys[i].time) return keys[i].value;
    return math::Slerp(keys[i].value, keys[i + 1].value, Fraction(keys[i], keys[i + 1], time));
}

}  // namespace

void AnimationClip::Sample(float time, PartPose* poses) const {
    for (const ClipCurve& c : curves) {
        PartPose& p = poses[c.part];
        if (!c.position.empty()) p.position = SampleVec3(c.position, time);
        if (!c.rotation.empty()) p.rotation = SampleQuat(c.rotation, time);
        if (!c.scale.empty()) p.scale = SampleVec3(c.scale, time);
    }
}

}  // namespace ot
