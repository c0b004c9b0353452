/*
 * Both overloads pass the query to the one role grid and differ only in whether the camps come
 * from a tree variable or a plain span, so their answers agree.
 */
#include "game/ai/RoleQuery.h"

#include "game/ai/SharedRoleObject.h"
#include "game/roles/RoleGrid.h"

namespace ot {

Role* RoleQuery::FirstInSphere(const Vec3& centre, float radius, std::uint32_t layerMask,
                               const SharedCampTypeList& camps) {
    return RoleGrid::Get().FirstInSphere(centre, radius, layerMask, camps.Value());
}

Role* RoleQuery::FirstInSphere(const Vec3& centre, float radius, std::uint32_t layerMask,
                               std::span<const ECampType> camps) {
    return RoleGrid::Get().FirstInSphere(centre, radius, layerMask, camps);
}

}  // namespace ot
