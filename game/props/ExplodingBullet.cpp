/*
 * Gives exploding bullets their blast, run through the base bullet's role search with this
 * object's own force and radius, and their explosion effect; neither step triggers the other, so a
 * subclass calls both.
 */
#include "game/props/ExplodingBullet.h"

#include "game/props/ParticleEffect.h"
#include "platform/core/GameObject.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

void ExplodingBullet::Reflect(TypeBuilder<ExplodingBullet>& t) {
    t.Base<FlyEntity>()
        .Field("boomEffect", &ExplodingBullet::boomEffect)
        .Field("force", &ExplodingBullet::force)
        .Field("radius", &ExplodingBullet::radius);
}

void ExplodingBullet::Explode() {
    ExplodeRoles(force, radius);
}

void ExplodingBullet::PlayBoomEffect() {
    // Only the position is handed over, so the effect is not tied to the bullet's transform.
    if (const GameObject* tpl = boomEffect.get()) ParticleEffect::PlayCopy(*tpl, transform().position());
}

}  // namespace ot
