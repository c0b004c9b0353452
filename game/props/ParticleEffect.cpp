/*
 * Starts an effect's particles and sounds, then settles how it ends: left alone, destroyed after
 * its duration, or put aside for another play. PlayRecycled chooses the last way by setting a flag
 * that Play reads.
 */
#include "game/props/ParticleEffect.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

void ParticleEffect::Reflect(TypeBuilder<ParticleEffect>& t) {
    t.Field("dontDestroy", &ParticleEffect::dontDestroy).Field("soundList", &ParticleEffect::soundList);
}

GameObject* ParticleEffect::PlayCopy(const GameObject& tpl, const Vec3& position, Transform* parent) {
    GameObject* fx = Instantiate(tpl, position, Quat(1.0f, 0.0f, 0.0f, 0.0f), parent);
    if (fx == nullptr) return nullptr;
    if (ParticleEffect* pe = fx->GetComponent<ParticleEffect>()) pe->Play();
    return fx;
}

void ParticleEffect::FindParticles() {
    // Searched once and then kept; a system on the object itself comes before one on a child.
    if (!particle) {
        particle = GetComponent<ParticleSystem>();
        if (!particle) particle = GetComponentInChildren<ParticleSystem>();
    }
}

void ParticleEffect::Play() {
    FindParticles();
    ParticleSystem* ps = particle.get();
    if (ps != nullptr) ps->Play();
    if (soundList.empty()) {
        if (AudioSource* own = GetComponent<AudioSource>()) own->Play();
    } else {
        for (const AudioWithDelay& s : soundList) {
            if (AudioSource* src = s.ASource.get()) src->PlayDelayed(s.DelayTime);
        }
    }
    // Without particles there is no duration to time the removal by, so such an effect stays too.
    if (ps == nullptr || ps->loop() || dontDestroy) return;
    if (!recycled_) {
        Destroy(&gameObject(), ps->duration());
        return;
    }
    Invoke("PutAside", ps->duration(), [this] {
        gameObject().SetActive(false);
        // Moved to the scene root so that the idle copy is not destroyed along with its former
        // parent.
        transform().SetParent(nullptr, false);
    });
}

bool ParticleEffect::PrepareRecycled() {
    FindParticles();
    ParticleSystem* ps = particle.get();
    if (ps == nullptr || ps->loop() || dontDestroy) return false;
    ps->Emit(0);  // reserves its whole buffer
    Invoke("PutAside", 1e9f, [] {});
    CancelInvoke("PutAside");
    return true;
}

bool ParticleEffect::PlayRecycled() {
    recycled_ = true;
    // Without this the earlier timer would cut the new play short: a 2 s effect restarted after
    // 1.5 s would vanish 0.5 s later.
    CancelInvoke("PutAside");  // restarted while still playing
    Play();
    const ParticleSystem* ps = particle.get();
    // The same test as in Play, so true means that the timer was set.
    return ps != nullptr && !ps->loop() && !dontDestroy;
}

}  // namespace ot
