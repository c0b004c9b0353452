/*
 * Samples keyframed position, rotation and scale curves into part poses. PrepareRotations must run
 * on rotation keys before Sample, because it stores in each key the arc to the next one that
 * blending relies on. Times outside a curve hold its first or last key.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace ot {

namespace {

// Index of the last key at or before `time` (0 before the first key).
template <class K>
std::size_t KeyBefore(const std::vector<K>& keys, float time) {
    // Finds the first key later than the time and steps back one: with keys at 0, 1 and 2, time
    // 1.5 gives index 1. Of keys sharing a time, the last wins.
    const auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const K& k) { return t < k.time; });
    return it == keys.begin() ? 0 : static_cast<std::size_t>(it - keys.begin()) - 1;
}

template <class K>
float Fraction(const K& a, const K& b, float time) {
    const float span = b.time - a.time;
    // Two keys at the same time would divide by zero, so the earlier one is used.
    return span > 0.0f ? std::clamp((time - a.time) / span, 0.0f, 1.0f) : 0.0f;
}

Vec3 SampleVec3(const std::vector<Vec3Key>& keys, float time) {
    const std::size_t i = KeyBefore(keys, time);
    if (i + 1 >= keys.size() || time <= keys[i].time) return keys[i].value;
    const float f = Fraction(keys[i], keys[i + 1], time);
    return keys[i].value + (keys[i + 1].value - keys[i].value) * f;
}

constexpr float kTinyArc = 1e-4f;  // below this the keys coincide for the eye: blend linearly

Quat SampleQuat(const std::vector<QuatKey>& keys, float time) {
    const std::size_t i = KeyBefore(keys, time);
    if (i + 1 >= keys.size() || time <= keys[i].time) return keys[i].value;
    const QuatKey& a = keys[i];
    const QuatKey& b = keys[i + 1];
    const float f = Fraction(a, b, time);
    // Zero marks an arc too small to divide by its sine. The linear blend shortens the quaternion
    // slightly, hence the normalize.
    if (a.inverseSin == 0.0f) return glm::normalize(a.value * (1.0f - f) + b.value * f);
    // Spherical blend: the weights keep unit length and an even turning speed. Halfway along an
    // arc of 90 degrees both are about 0.707.
    const float wa = std::sin((1.0f - f) * a.arc) * a.inverseSin;
    const float wb = std::sin(f * a.arc) * a.inverseSin;
    return a.value * wa + b.value * wb;
}

}  // namespace

void AnimationClip::PrepareRotations(std::vector<QuatKey>& keys) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        keys[i].value = glm::normalize(keys[i].value);
        // A quaternion and its negative are the same rotation, so flipping takes the shorter way
        // round. Going in order matters, as each key is compared with a neighbour already settled.
        if (i > 0 && glm::dot(keys[i - 1].value, keys[i].value) < 0.0f) keys[i].value = -keys[i].value;
    }
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        // Rounding can push the dot product just past 1, where acos gives NaN.
        const float c = std::clamp(glm::dot(keys[i].value, keys[i + 1].value), -1.0f, 1.0f);
        const float arc = std::acos(c);
        keys[i].arc = arc;
        keys[i].inverseSin = arc > kTinyArc ? 1.0f / std::sin(arc) : 0.0f;
    }
}

void AnimationClip::Sample(float time, PartPose* poses) const {
    for (const ClipCurve& c : curves) {
        PartPose& p = poses[c.part];
        // A missing track leaves that part of the pose as the caller set it. The poses array must
        // reach every part index the curves use.
        if (!c.position.empty()) p.position = SampleVec3(c.position, time);
        if (!c.rotation.empty()) p.rotation = SampleQuat(c.rotation, time);
        if (!c.scale.empty()) p.scale = SampleVec3(c.scale, time);
    }
}

}  // namespace ot
