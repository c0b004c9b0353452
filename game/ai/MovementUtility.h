#pragma once
// The sight test shared by the seeing tasks: view cone, view distance and line of sight.

#include <cstdint>

#include "platform/core/Math.h"

namespace ot {

class GameObject;
class Transform;

/// Static helpers without state. Offsets are points in the local space of the looker (and of the
/// target); angles are in degrees, measured in three dimensions; distances along the ground.
class MovementUtility {
public:
    /// The target when it lies inside the view cone and closer than `viewDistance` along the ground
    /// and a line of sight reaches it (or it has no collider at all and is active); else null.
    /// `angle` receives the angle between the looker's forward and the target, whatever the answer.
    static GameObject* WithinSight(const Transform& looker, const Vec3& positionOffset, float fieldOfViewAngle,
                                   float viewDistance, GameObject* targetObject, const Vec3& targetOffset, float& angle,
                                   std::uint32_t ignoreLayerMask);
    /// The object seen at the smallest angle among those whose colliders lie within `viewDistance`
    /// of the looker on `objectLayerMask` (on equal angles the one the query lists first), or null.
    static GameObject* WithinSight(const Transform& looker, const Vec3& positionOffset, float fieldOfViewAngle,
                                   float viewDistance, std::uint32_t objectLayerMask, const Vec3& targetOffset,
                                   std::uint32_t ignoreLayerMask);
    /// The target when a line cast from the looker's eye to the target's point (on every layer but
    /// `ignoreLayerMask`) first meets the target, a part of it, or an object it belongs to; else null.
    static GameObject* LineOfSight(const Transform& looker, const Vec3& positionOffset, GameObject* targetObject,
                                   const Vec3& targetOffset, std::uint32_t ignoreLayerMask);
    /// Degrees between two directions (0 when either is zero).
    static float Angle(const Vec3& a, const Vec3& b);
};

}  // namespace ot
