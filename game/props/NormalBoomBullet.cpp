/*
 * Runs the common collision step first, then shows the blast and explodes; with no effect template
 * set, neither of the last two happens.
 */
#include "game/props/NormalBoomBullet.h"

#include "platform/core/Log.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

void NormalBoomBullet::Reflect(TypeBuilder<NormalBoomBullet>& t) {
    t.Base<ExplodingBullet>();
}

void NormalBoomBullet::CollisionEffect(Collider& other) {
    FlyEntity::CollisionEffect(other);
    if (!boomEffect) {
        Log::Info("dont have boom effect");
        return;
    }
    PlayBoomEffect();
    Explode();
}

}  // namespace ot
