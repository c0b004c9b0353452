/*
 * On contact the bullet plays its effect, hurts what it struck, hands the sound to an object of
 * its own and switches itself off. Effect and sound sit on separate objects, so they carry on
 * after the bullet goes inactive.
 */
#include "game/props/GatlinBullet.h"

#include "game/data/PropCfg.h"
#include "game/props/IBeHitObject.h"
#include "game/props/ParticleEffect.h"
#include "game/props/PropTuning.h"
#include "game/sound/SoundManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

void GatlinBullet::Reflect(TypeBuilder<GatlinBullet>& t) {
    t.Base<FlyEntity>().Field("explodeEffect", &GatlinBullet::explodeEffect).Field("hitSound", &GatlinBullet::hitSound);
}

void GatlinBullet::Start() {
    bDestroyOutOfMaxDist = false;
}

void GatlinBullet::CollisionEffect(Collider& other) {
    const Vec3 here = transform().position();
    if (const GameObject* tpl = explodeEffect.get()) ParticleEffect::PlayCopy(*tpl, here);
    if (IBeHitObject* target = other.gameObject().GetComponent<IBeHitObject>()) {
        if (const PropCfg* cfg = HitCfg()) target->BeHit(Attacker(), *cfg);
    }
    if (AudioSource* src = SoundManager::CreateAudioSource(hitSound.get())) {
        src->transform().SetPosition(here);
        src->Play();
        // Nothing keeps a hit sound after it has played.
        const float length = src->clip() ? src->clip()->length() : 0.0f;
        // A clip of 0.5 s is removed after 0.6 s; without a clip the length counts as 0 and the
        // object goes after 0.1 s.
        Destroy(&src->gameObject(), length + prop_tuning::kHitSoundTailSeconds);
    }
    gameObject().SetActive(false);
    // No linger time is needed, because the bullet is already inactive here.
    ReleaseIfOneShot(0.0f);
}

}  // namespace ot
