#include "game/ai/RoleQuery.h"

#include "game/ai/SharedRoleObject.h"
#include "game/roles/Role.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace ot {

Role* RoleQuery::FirstInSphere(const Vec3& centre, float radius, std::uint32_t layerMask,
                               const SharedCampTypeList& camps, std::vector<Collider*>& scratch) {
    Physics::OverlapSphere(centre, radius, layerMask, scratch);
    for (Collider* c : scratch) {
        Role* r = c->GetComponent<Role>();
        // A corpse stays 5 s before it vanishes; chasing or shooting it wastes the fight.
        if (r != nullptr && !r->IsDead() && camps.Contains(r->Camp)) return r;
    }
    return nullptr;
}

}  // namespace ot
