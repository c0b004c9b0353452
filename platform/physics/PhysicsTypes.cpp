#include "platform/physics/PhysicsTypes.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

void RegisterPhysicsTypes() {
    TypeRegistry& r = TypeRegistry::Instance();
    // Registering again only refreshes the same entries, so repeated calls are harmless.
    r.Register<Collider>("Collider");
    r.Register<BoxCollider>("BoxCollider");
    r.Register<SphereCollider>("SphereCollider");
    r.Register<CapsuleCollider>("CapsuleCollider");
    r.Register<Rigidbody>("Rigidbody");
}

}  // namespace ot
