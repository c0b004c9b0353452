/*
 * Works out where a continuous gun fires from and in which direction, from barrel points that may
 * be missing.
 */
#include "game/props/DamageOverTime.h"

#include "platform/core/Transform.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

void DamageOverTime::Reflect(TypeBuilder<DamageOverTime>& t) {
    t.Base<BaseProp>().Field("backPoint", &DamageOverTime::backPoint).Field("frontPoint", &DamageOverTime::frontPoint);
}

Vec3 DamageOverTime::BarrelDirection(const Transform* back, const Transform* front, const Transform& gun) {
    if (back == nullptr || front == nullptr) return -gun.right();
    // A back point at (1, 0, 0) and a front point at (4, 0, 0) differ by (3, 0, 0), which
    // normalizes to (1, 0, 0).
    return math::SafeNormalize(front->position() - back->position());
}

Vec3 DamageOverTime::MuzzlePosition(const Transform* front, const Transform& gun) {
    return front != nullptr ? front->position() : gun.position();
}

}  // namespace ot
