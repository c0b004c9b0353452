/*
 * Decides whether one object can see another. The single-target WithinSight tests ground distance
 * and view angle first and casts a line only for what passes. The layer-mask form collects
 * colliders around the looker, puts each through that same test and keeps the smallest angle.
 * LineOfSight can also be used alone, without any cone or distance limit.
 */
#include "game/ai/MovementUtility.h"

#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace ot {

float MovementUtility::Angle(const Vec3& a, const Vec3& b) {
    // atan2 of |a x b| and a . b stays exact near 0 and 90 degrees, where acos loses digits.
    const glm::dvec3 da(a);
    const glm::dvec3 db(b);
    // Neither vector needs unit length, because both products scale by the same factor. For
    // (1,0,0) and (0,0,2) the cross length is 2 and the dot is 0, which gives 90 degrees.
    const double cross = glm::length(glm::cross(da, db));
    const double dot = glm::dot(da, db);
    if (cross == 0.0 && dot == 0.0) return 0.0f;
    return static_cast<float>(std::atan2(cross, dot) * (180.0 / 3.14159265358979323846));
}

GameObject* MovementUtility::WithinSight(const Transform& looker, const Vec3& positionOffset, float fieldOfViewAngle,
                                         float viewDistance, GameObject* targetObject, const Vec3& targetOffset,
                                         float& angle, std::uint32_t ignoreLayerMask) {
    // Without a target the function returns before writing angle, so the caller's own initial
    // value stands.
    if (targetObject == nullptr) return nullptr;
    const Vec3 eye = looker.TransformPoint(positionOffset);
    Vec3 direction = targetObject->transform().position() - eye;
    // The angle is taken before y is cleared, so height counts for the cone but not for the
    // distance. A target 3 ahead of the eye and 4 above it is 3 away on the ground, yet about 53
    // degrees off a level forward, outside a 90 degree field of view.
    angle = Angle(direction, looker.forward());
    direction.y = 0.0f;
    if (!(glm::length(direction) < viewDistance) || !(angle < fieldOfViewAngle * 0.5f)) return nullptr;
    if (LineOfSight(looker, positionOffset, targetObject, targetOffset, ignoreLayerMask) != nullptr) {
        return targetObject;
    }
    // Something without a body cannot block or be blocked: seen whenever it is in view.
    if (targetObject->GetComponent<Collider>() == nullptr && targetObject->activeSelf()) return targetObject;
    return nullptr;
}

GameObject* MovementUtility::WithinSight(const Transform& looker, const Vec3& positionOffset, float fieldOfViewAngle,
                                         float viewDistance, std::uint32_t objectLayerMask, const Vec3& targetOffset,
                                         std::uint32_t ignoreLayerMask) {
    static std::vector<Collider*> found;  // reused: the game runs on one thread and this does not nest
    // The sphere is centred on the looker's position, not on the offset eye, and it includes
    // height, so it can leave out an object that the ground distance alone would admit.
    Physics::OverlapSphere(looker.position(), viewDistance, objectLayerMask, found);
    GameObject* best = nullptr;
    float bestAngle = 0.0f;
    for (Collider* c : found) {
        float angle = 0.0f;
        GameObject* seen = WithinSight(looker, positionOffset, fieldOfViewAngle, viewDistance, &c->gameObject(),
                                       targetOffset, angle, ignoreLayerMask);
        if (seen == nullptr) continue;
        // The strict comparison keeps the earlier find on a tie, so an object listed twice through
        // two colliders does not change the result.
        if (best == nullptr || angle < bestAngle) {
            best = seen;
            bestAngle = angle;
        }
    }
    return best;
}

GameObject* MovementUtility::LineOfSight(const Transform& looker, const Vec3& positionOffset, GameObject* targetObject,
                                         const Vec3& targetOffset, std::uint32_t ignoreLayerMask) {
    if (targetObject == nullptr) return nullptr;
    const Transform& target = targetObject->transform();
    const Vec3 from = looker.TransformPoint(positionOffset);
    const Vec3 to = target.TransformPoint(targetOffset);
    RaycastHit hit;
    // The mask names layers to ignore, hence the inversion. A line that hits nothing also returns
    // null, which is why WithinSight handles targets without a collider separately.
    if (!Physics::Linecast(from, to, hit, ~ignoreLayerMask) || hit.collider == nullptr) return nullptr;
    const Transform& struck = hit.collider->transform();
    // Both directions are tested because the struck collider may sit on a child of the target or
    // on a parent that carries it.
    if (struck.IsChildOf(target) || target.IsChildOf(struck)) return targetObject;
    return nullptr;
}

}  // namespace ot
