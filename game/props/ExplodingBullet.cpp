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
    const GameObject* tpl = boomEffect.get();
    if (tpl == nullptr) return;
    if (GameObject* fx = Instantiate(*tpl, transform().position(), Quat(1.0f, 0.0f, 0.0f, 0.0f))) {
        if (ParticleEffect* pe = fx->GetComponent<ParticleEffect>()) pe->Play();
    }
}

}  // namespace ot
