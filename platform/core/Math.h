#pragma once
// Vector maths for the whole engine: GLM types plus the helpers games expect (Euler angles in
// degrees, smooth damping, clamping). World axes: x right, y up, z forward.

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace ot {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

namespace math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};

inline Quat Identity() {
    return Quat(1.0f, 0.0f, 0.0f, 0.0f);
}

/// Rotation from Euler angles in degrees: z first, then x, then y (about the world axes).
Quat FromEuler(const Vec3& degrees);
/// Euler angles in degrees of a rotation, each in [0, 360).
Vec3 ToEuler(const Quat& q);
/// Rotation whose forward (+z) looks along `direction` with `up` as the up hint.
Quat LookRotation(const Vec3& direction, const Vec3& up = kUp);

float Clamp01(float v);
/// Normalized copy, or the zero vector for a (near) zero input.
Vec3 SafeNormalize(const Vec3& v);
Vec2 SafeNormalize(const Vec2& v);
/// Angle in degrees between two directions (0 for a zero vector).
float Angle(const Vec3& a, const Vec3& b);
/// Critically damped approach of `current` toward `target`; `velocity` carries the state.
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed = 1e30f);
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = 1e30f);
/// Linear step toward target by at most maxDelta.
float MoveTowards(float current, float target, float maxDelta);
/// Spherical interpolation along the shortest arc.
Quat Slerp(const Quat& a, const Quat& b, float t);

}  // namespace math
}  // namespace ot
