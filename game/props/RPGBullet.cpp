/*
 * Runs the common collision step, then shows the blast and explodes, without first checking for an
 * effect template.
 */
#include "game/props/RPGBullet.h"

#include "platform/serialize/TypeRegistry.h"

namespace ot {

void RPGBullet::Reflect(TypeBuilder<RPGBullet>& t) {
    t.Base<ExplodingBullet>();
}

void RPGBullet::CollisionEffect(Collider& other) {
    FlyEntity::CollisionEffect(other);
    PlayBoomEffect();
    Explode();
}

}  // namespace ot
