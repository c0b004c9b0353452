#pragma once
// An exploding projectile (the fire charm's fireball) that needs its explosion template to explode.

#include "game/props/ExplodingBullet.h"

namespace ot {

/// As the rocket, except that without `boomEffect` it only disappears, with a note in the log.
class NormalBoomBullet : public ExplodingBullet {
public:
    static void Reflect(TypeBuilder<NormalBoomBullet>& t);

protected:
    void CollisionEffect(Collider& other) override;
};

}  // namespace ot
