/*
 * Translates vectors, quaternions, poses and collider shapes between the platform's types and
 * Bullet's, without keeping any state. It also holds the pose comparison, the finiteness check and
 * the drag formula.
 */
#pragma once
// Inside the physics module only: our maths types to Bullet's and back, and the few small
// formulas that read our settings as Bullet's.

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/core/Math.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/PhysicsConstants.h"

namespace ot::detail {

inline btVector3 ToBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
inline Vec3 ToVec(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat ToQuat(const btQuaternion& q) {
    // The Quat constructor takes w first, whereas btQuaternion takes it last.
    return Quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform Pose(const Vec3& p, const Quat& q) {
    return btTransform(ToBt(q), ToBt(p));
}

inline bool SamePose(const btTransform& a, const btTransform& b) {
    const btVector3 d = a.getOrigin() - b.getOrigin();
    if (d.length2() > physics::kPoseEpsilon * physics::kPoseEpsilon) return false;
    const btQuaternion qa = a.getRotation();
    const btQuaternion qb = b.getRotation();
    // q and -q describe the same rotation, so the sign of the dot product is dropped; a magnitude
    // near 1 means equal orientation.
    return std::abs(std::abs(qa.dot(qb)) - 1.0f) < physics::kPoseEpsilon;
}

inline bool IsFinite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Bullet damps by a fraction per second; the drag settings read as exponential decay rates.
inline float Damping(float drag) {
    // A drag of 1 gives 1 - e^-1, about 0.632; a drag of 10 would give 0.99995 and is capped at
    // 0.999. Negative drag counts as 0.
    return std::clamp(1.0f - std::exp(-std::max(0.0f, drag)), 0.0f, 0.999f);
}

inline std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& s) {
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            return std::make_unique<btBoxShape>(ToBt(s.halfExtents));
        case ColliderShape::Kind::Sphere:
            return std::make_unique<btSphereShape>(s.radius);
        case ColliderShape::Kind::Capsule:
            // A capsule with almost no straight part becomes a sphere. The capsules below take the
            // length between the cap centres, hence twice halfSegment without the radius.
            if (s.halfSegment <= physics::kMinShapeSize) return std::make_unique<btSphereShape>(s.radius);
            if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(s.radius, 2.0f * s.halfSegment);
            if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(s.radius, 2.0f * s.halfSegment);
            return std::make_unique<btCapsuleShape>(s.radius, 2.0f * s.halfSegment);
    }
    return nullptr;
}

}  // namespace ot::detail
