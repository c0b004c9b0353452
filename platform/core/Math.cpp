/*
 * Builds and reads rotations and moves values toward targets on top of GLM. FromEuler and ToEuler
 * rely on the same axis order, so changing one means changing the other. Nothing is stored between
 * calls: SmoothDamp keeps its motion in the caller's velocity, which has to be handed back
 * unchanged on the next step.
 */
#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>

namespace ot::math {

Quat FromEuler(const Vec3& degrees) {
    const Vec3 r = degrees * kDeg2Rad;
    const Quat qx = glm::angleAxis(r.x, kRight);
    const Quat qy = glm::angleAxis(r.y, kUp);
    const Quat qz = glm::angleAxis(r.z, kForward);
    // Quaternion products act from right to left; the matrix terms that ToEuler reads hold for
    // this order alone.
    return glm::normalize(qy * qx * qz);
}

namespace {
float Wrap360(float deg) {
    float d = std::fmod(deg, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // Adding 360 to a tiny negative such as -1e-6 rounds to 360 itself, which is outside the
    // range, so it and values just below become 0.
    if (d >= 360.0f - 1e-4f) d = 0.0f;
    return d;
}
}  // namespace

Vec3 ToEuler(const Quat& qIn) {
    // Inverse of FromEuler: R = Ry * Rx * Rz. Read the angles off the rotation matrix.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // m[col][row]; element (row r, col c) is m[c][r].
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    // asin covers only -90 to 90 degrees, so a rotation may come back as an equivalent triple:
    // (100, 0, 0) reads back as about (80, 180, 180).
    float x = std::asin(sinX);
    float y = 0.0f;
    float z = 0.0f;
    // Past about 89.2 degrees of x, the terms used here shrink toward zero and y and z turn about
    // nearly the same axis, so only their combined turn can be recovered.
    if (std::abs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the z rotation into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

Quat LookRotation(const Vec3& direction, const Vec3& up) {
    const Vec3 f = SafeNormalize(direction);
    if (f == Vec3(0.0f)) return Identity();
    Vec3 u = up;
    // A hint parallel to the direction would make the cross product below vanish. Looking straight
    // up or down switches to z as the hint, other directions to y.
    if (std::abs(glm::dot(f, SafeNormalize(u))) > 0.9999f) u = std::abs(f.y) < 0.9f ? kUp : kForward;
    const Vec3 r = glm::normalize(glm::cross(u, f));
    const Vec3 realUp = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = realUp;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

Vec3 SafeNormalize(const Vec3& v) {
    const float len = glm::length(v);
    return len > 1e-6f ? v / len : Vec3(0.0f);
}

Vec2 SafeNormalize(const Vec2& v) {
    const float len = glm::length(v);
    return len > 1e-6f ? v / len : Vec2(0.0f);
}

float Angle(const Vec3& a, const Vec3& b) {
    const float denom = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (denom < 1e-12f) return 0.0f;
    // Rounding can push the cosine of parallel vectors slightly past 1, where acos returns NaN.
    const float c = std::clamp(glm::dot(a, b) / denom, -1.0f, 1.0f);
    return std::acos(c) * kRad2Deg;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates exp(-x); for x of zero or more the result stays between 0 and 1, so a long
    // frame does not make the motion blow up.
    const float expo = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    const float originalTo = target;
    const float maxChange = maxSpeed * smoothTime;
    // Speed is limited by shortening the distance the spring sees: maxSpeed 10 with smoothTime 0.5
    // allows at most 5 units.
    change = std::clamp(change, -maxChange, maxChange);
    target = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * expo;
    float output = target + (change + temp) * expo;
    // Equal answers mean the target was passed: going from 0 to 10, an output of 10.2 is set back
    // to 10 and the velocity becomes 0.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        velocity = deltaTime > 0.0f ? (output - originalTo) / deltaTime : 0.0f;
    }
    return output;
}

Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float expo = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vec3 change = current - target;
    const Vec3 originalTo = target;
    const float maxChange = maxSpeed * smoothTime;
    const float len = glm::length(change);
    // Scales the whole offset rather than each axis, so the limit does not bend the path.
    if (len > maxChange) change = change / len * maxChange;
    const Vec3 to = current - change;
    const Vec3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * expo;
    Vec3 output = to + (change + temp) * expo;
    // Positive when the output lies beyond the target as seen from the start; the vector form of
    // the scalar overshoot test.
    if (glm::dot(originalTo - current, output - originalTo) > 0.0f) {
        output = originalTo;
        velocity = deltaTime > 0.0f ? (output - originalTo) / deltaTime : Vec3(0.0f);
    }
    return output;
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
    // q and -q are the same rotation, so b is negated when that brings it nearer to a.
    Quat bb = glm::dot(a, b) < 0.0f ? -b : b;
    return glm::normalize(glm::slerp(a, bb, t));
}

}  // namespace ot::math
