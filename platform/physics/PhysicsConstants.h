#pragma once
// Tuning constants of the physics module, each with the reason for its value.

#include <cstddef>

namespace ot::physics {

/// Surfaces closer than this count as touching (contact and trigger events); about a centimetre,
/// so a body resting on the ground or pushed flush against a wall is in contact.
inline constexpr float kContactOffset = 0.01f;
/// Penetration below this is left to the solver instead of the depenetration pass (avoids jitter).
inline constexpr float kPenetrationSlop = 0.0005f;
/// Passes of the depenetration pass; a body wedged between two walls settles within a few.
inline constexpr int kDepenetrationPasses = 4;
/// Queries with an infinite reach stop here; far beyond any level, small enough for float maths.
inline constexpr float kMaxQueryDistance = 100000.0f;
/// Smallest collider size accepted; zero-sized shapes make the collision library misbehave.
inline constexpr float kMinShapeSize = 1e-4f;
/// Poses closer than this are the same pose (a transform set to where it already is is no move).
inline constexpr float kPoseEpsilon = 1e-5f;
/// A kinematic body moved through its transform faster than this (m/s) is teleported rather than
/// swept, so warping a body across the level does not hit what lies in between at that speed.
inline constexpr float kMaxKinematicSpeed = 50.0f;
/// Linear speed below which a body may fall asleep (m/s); low so slow pushes still finish.
inline constexpr float kSleepLinearSpeed = 0.05f;
/// Angular speed below which a body may fall asleep (rad/s).
inline constexpr float kSleepAngularSpeed = 0.05f;
/// Fraction of a dynamic body's smallest extent it may move in one step before swept tests start;
/// stops fast darts from passing through thin walls.
inline constexpr float kCcdMotionFraction = 0.5f;
/// Default friction and restitution of every collider (no physic materials yet).
inline constexpr float kFriction = 0.6f;
inline constexpr float kRestitution = 0.0f;
/// Room kept in the contact lists per registered collider, so a crowd pressing together finds
/// them large enough instead of growing them during a step: contact points before merging into
/// pairs (a capsule in a packed crowd meets about six others, a manifold holds up to four points)...
inline constexpr std::size_t kTouchingPerCollider = 8;
/// ...and pairs that start to touch in one step (a few per collider at most, far fewer usually).
inline constexpr std::size_t kEnteringPerCollider = 2;

}  // namespace ot::physics
