#include "game/props/NormalBoomBullet.h"

#include "game/props/ParticleEffect.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

void NormalBoomBullet::Reflect(TypeBuilder<NormalBoomBullet>& t) {
    t.Base<FlyEntity>()
        .Field("boomEffect", &NormalBoomBullet::boomEffect)
        .Field("force", &NormalBoomBullet::force)
        .Field("radius", &NormalBoomBullet::radius);
}

void NormalBoomBullet::CollisionEffect(Collider& other) {
    FlyEntity::CollisionEffect(other);
    const GameObject* tpl = boomEffect.get();
    if (tpl == nullptr) {
        Log::Info("dont have boom effect");
        return;
    }
    if (GameObject* fx = Instantiate(*tpl, transform().position(), Quat(1.0f, 0.0f, 0.0f, 0.0f))) {
        if (ParticleEffect* pe = fx->GetComponent<ParticleEffect>()) pe->Play();
    }
    Explode();
}

void NormalBoomBullet::Explode() {
    ExplodeRoles(force, radius);
}

}  // namespace ot
