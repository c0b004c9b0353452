/*
 * Fires bullets from the physics step while the gun is in use, with a timer deciding when each
 * shot is due. Start builds the bullet and sound pools, and each shot takes the next bullet in
 * turn, scatters its starting point, arms it with the barrel direction and plays a sound. The
 * muzzle flash is switched by the same timer and forced off by Stop. The gun owns both pools and
 * destroys their objects along with itself.
 */
#include "game/props/Gatlin.h"
#include "game/fx/CombatFeedback.h"

#include "game/props/GatlinBullet.h"
#include "game/props/PropTuning.h"
#include "game/sound/SoundManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

void Gatlin::Reflect(TypeBuilder<Gatlin>& t) {
    t.Base<DamageOverTime>()
        .Field("bulletPrefab", &Gatlin::bulletPrefab)
        .Field("bulletInterval", &Gatlin::bulletInterval)
        .Field("useEffect", &Gatlin::useEffect)
        .Field("audioSourcePrefab", &Gatlin::audioSourcePrefab)
        .Field("defaultSoundPoolSize", &Gatlin::defaultSoundPoolSize)
        .Field("bulletPoolCount", &Gatlin::bulletPoolCount);
}

void Gatlin::Start() {
    DamageOverTime::Start();
    fireEffectDuring = bulletInterval / 3.0f;
    curBulletIndex = 0;
    // The flash shows only while firing: not on a gun lying in the street, nor in hand before its first burst.
    if (GameObject* flash = useEffect.get()) flash->SetActive(false);
    const Vec3 muzzle = MuzzlePosition(frontPoint.get(), transform());
    if (const GameObject* tpl = bulletPrefab.get()) {
        for (std::int32_t i = 0; i < bulletPoolCount; ++i) {
            // Bullets are made without a parent, so they do not move with the gun; OnDestroy
            // therefore has to destroy them explicitly.
            GameObject* go = Instantiate(*tpl, muzzle, Quat(1.0f, 0.0f, 0.0f, 0.0f));
            GatlinBullet* b = go != nullptr ? go->GetComponent<GatlinBullet>() : nullptr;
            if (b == nullptr) {
                Log::Error("gatling '", gameObject().name(), "': its bullet template has no GatlinBullet");
                // The copy never reached the pool, so nothing else would remove it. The loop then
                // ends, because further copies of the same template would fail alike.
                if (go != nullptr) ot::Destroy(go);
                break;
            }
            bulletPool.emplace_back(b);
        }
    } else {
        Log::Error("gatling '", gameObject().name(), "' has no bullet template");
    }
    for (std::int32_t i = 0; i < defaultSoundPoolSize; ++i) {
        AudioSource* src = SoundManager::CreateAudioSource(audioSourcePrefab.get(), &transform());
        if (src == nullptr) break;
        soundPool.emplace_back(src);
    }
}

void Gatlin::UseEffect() {
    // No bullet leaves here: using the gun only runs the common rules, and FixedUpdate fires for
    // as long as IsUsing() holds.
    DamageOverTime::UseEffect();
}

void Gatlin::FixedUpdate() {
    if (!IsUsing()) return;
    // The timer starts at 0, so a new gun waits a full interval before its first shot. Stop leaves
    // the timer as it is, so time gathered in one burst counts towards the next.
    if (passedTime >= bulletInterval) {
        if (GameObject* flash = useEffect.get()) flash->SetActive(true);
        passedTime = 0.0f;
        LaunchBullet();
        return;
    }
    if (passedTime < fireEffectDuring) {
        if (GameObject* flash = useEffect.get()) flash->SetActive(false);
    }
    // The firing step returns before this line. With an interval of 0.5 and a physics step of
    // 0.25, the two steps after a shot bring the timer to 0.25 and 0.5, and the third step fires.
    passedTime += Time::fixedDeltaTime();
}

void Gatlin::LaunchBullet() {
    if (bulletPool.empty()) return;
    // An index outside the pool wraps to 0: with 15 bullets, slot 14 leaves the index at 15, and
    // the next shot uses slot 0 again.
    const std::size_t slot = static_cast<std::size_t>(curBulletIndex) >= bulletPool.size() || curBulletIndex < 0
                                 ? 0
                                 : static_cast<std::size_t>(curBulletIndex);
    curBulletIndex = static_cast<std::int32_t>(slot) + 1;
    // The offsets are drawn in this order so a seeded game scatters the same way every time.
    const float dy = Random::Range(-prop_tuning::kGatlinSpreadY, prop_tuning::kGatlinSpreadY);
    const float dz = Random::Range(-prop_tuning::kGatlinSpreadXZ, prop_tuning::kGatlinSpreadXZ);
    const float dx = Random::Range(-prop_tuning::kGatlinSpreadXZ, prop_tuning::kGatlinSpreadXZ);
    GatlinBullet* bullet = bulletPool[slot].get();
    // A bullet that no longer exists costs only its own shot: the turn has already advanced, the
    // random offsets are drawn, and the sound still plays.
    if (bullet != nullptr) {
        // The scatter shifts the starting point along the world axes, while the direction passed
        // to Init stays exactly that of the barrel, so shots run parallel instead of fanning out.
        bullet->transform().SetPosition(MuzzlePosition(frontPoint.get(), transform()) + Vec3(dx, dy, dz));
        bullet->transform().SetEulerAngles(transform().eulerAngles());
        bullet->Init(this, GetFrontDir());
        if (CombatFeedback* fx = CombatFeedback::Instance()) fx->OnShot(bullet->transform().position(), GetFrontDir());
    }
    PlayFireSound();
}

void Gatlin::PlayFireSound() {
    for (const Ref<AudioSource>& s : soundPool) {
        AudioSource* src = s.get();
        if (src != nullptr && !src->isPlaying()) {
            src->Play();
            return;
        }
    }
    if (AudioSource* src = SoundManager::CreateAudioSource(audioSourcePrefab.get(), &transform())) {
        // The new source joins the pool, so with five sounds still playing a sixth shot grows it
        // to six, and later shots can reuse that source.
        soundPool.emplace_back(src);
        src->Play();
    }
}

void Gatlin::Stop() {
    DamageOverTime::Stop();
    // FixedUpdate does nothing once the gun is out of use, so a flash lit by the last shot would
    // otherwise stay on.
    if (GameObject* flash = useEffect.get()) flash->SetActive(false);
}

void Gatlin::OnDestroy() {
    DamageOverTime::OnDestroy();
    for (const Ref<GatlinBullet>& b : bulletPool) {
        // A reference may already be empty if its bullet was destroyed elsewhere, so each one is
        // checked first.
        if (GatlinBullet* bullet = b.get()) ot::Destroy(&bullet->gameObject());
    }
    bulletPool.clear();
    for (const Ref<AudioSource>& s : soundPool) {
        if (AudioSource* src = s.get()) ot::Destroy(&src->gameObject());
    }
    soundPool.clear();
}

}  // namespace ot
