#pragma once
// What OnCollisionEnter is told: the other side, how fast they met and where they touch.

#include <array>

#include "platform/core/Math.h"

namespace ot {

class Collider;
class GameObject;
class Rigidbody;

/// One point where two colliders touch.
struct ContactPoint {
    Vec3 point{0.0f};
    /// Points away from the other collider, towards the one being told.
    Vec3 normal{0.0f, 1.0f, 0.0f};
    /// Distance between the surfaces at the point (negative when they overlap).
    float separation = 0.0f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

/// The start of a solid contact, as seen from one side. Pointers are valid during the call only.
struct Collision {
    /// The other side.
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Rigidbody* rigidbody = nullptr;
    /// The other side's velocity minus this side's, just before they met.
    Vec3 relativeVelocity{0.0f};
    std::array<ContactPoint, 4> contacts{};
    int contactCount = 0;

    const ContactPoint& GetContact(int i) const { return contacts[static_cast<std::size_t>(i)]; }
};

}  // namespace ot
