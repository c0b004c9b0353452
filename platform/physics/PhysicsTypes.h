#pragma once
// Registers the physics components with the type registry so data files can use them.

namespace ot {

/// Registers Collider (abstract), BoxCollider, SphereCollider, CapsuleCollider and Rigidbody.
/// Safe to call more than once.
void RegisterPhysicsTypes();

}  // namespace ot
