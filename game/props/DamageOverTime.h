#pragma once
// The common base of the continuous guns: two barrel points that give the firing direction.

#include "game/props/BaseProp.h"

namespace ot {

/// The gatling gun and the laser gun fire from `frontPoint` along the barrel.
class DamageOverTime : public BaseProp {
public:
    Ref<Transform> backPoint;
    Ref<Transform> frontPoint;

    /// The unit vector from the back to the front barrel point.
    Vec3 GetFrontDir() const { return BarrelDirection(backPoint.get(), frontPoint.get(), transform()); }
    /// From `back` to `front`; a gun missing a point fires along its model's barrel (local -x).
    static Vec3 BarrelDirection(const Transform* back, const Transform* front, const Transform& gun);
    /// The front point's world position, or the gun's own when it has none.
    static Vec3 MuzzlePosition(const Transform* front, const Transform& gun);

    static void Reflect(TypeBuilder<DamageOverTime>& t);
};

}  // namespace ot
