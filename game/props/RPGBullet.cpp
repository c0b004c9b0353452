#include "game/props/RPGBullet.h"

#include "game/props/ParticleEffect.h"
#include "platform/core/GameObject.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

void RPGBullet::Reflect(TypeBuilder<RPGBullet>& t) {
    t.Base<FlyEntity>()
        .Field("boomEffect", &RPGBullet::boomEffect)
        .Field("force", &RPGBullet::force)
        .Field("radius", &RPGBullet::radius);
}

void RPGBullet::CollisionEffect(Collider& other) {
    FlyEntity::CollisionEffect(other);
    if (const GameObject* tpl = boomEffect.get()) {
        if (GameObject* fx = Instantiate(*tpl, transform().position(), Quat(1.0f, 0.0f, 0.0f, 0.0f))) {
            if (ParticleEffect* pe = fx->GetComponent<ParticleEffect>()) pe->Play();
        }
    }
    Explode();
}

void RPGBullet::Explode() {
    ExplodeRoles(force, radius);
}

}  // namespace ot
