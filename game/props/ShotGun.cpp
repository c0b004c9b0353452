/*
 * Adds recoil, a muzzle flash and a bullet to the base prop's use effect. UseEffect starts the
 * recoil tween, shows the flash and launches the bullet straight away, without waiting for the
 * tween. When the tween completes, UseEffectDone hides the flash and puts the gun back in its
 * resting pose. A missing or unsuitable bullet template is logged and costs the shot its bullet,
 * but not its recoil or flash.
 */
#include "game/props/ShotGun.h"

#include "game/fx/CombatFeedback.h"
#include "game/props/DamageOverTime.h"
#include "game/props/GatlinBullet.h"
#include "game/props/PropTuning.h"
#include "platform/anim/Tweens.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/LineRenderer.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

void ShotGun::Reflect(TypeBuilder<ShotGun>& t) {
    t.Base<BaseProp>()
        .Field("socketEffect", &ShotGun::socketEffect)
        .Field("shotLine", &ShotGun::shotLine)
        .Field("backPoint", &ShotGun::backPoint)
        .Field("frontPoint", &ShotGun::frontPoint)
        .Field("bulletPrefab", &ShotGun::bulletPrefab)
        .Field("colliderPoint", &ShotGun::colliderPoint)
        .Field("rotateZOffset", &ShotGun::rotateZOffset);
}

void ShotGun::Start() {
    BaseProp::Start();
    if (GameObject* flash = socketEffect.get()) flash->SetActive(false);
}

bool ShotGun::Use() {
    return BaseProp::Use();
}

void ShotGun::UseEffect() {
    BaseProp::UseEffect();
    const Vec3 e = transform().eulerAngles();
    // Only z changes: with the default rotateZOffset of 10, a gun at z = 0 tips to z = -10.
    recoil =
        Tweens::Rotate(transform(), {e.x, e.y, e.z - rotateZOffset}, prop_tuning::kRecoilSeconds).OnComplete([this] {
            UseEffectDone();
        });
    if (GameObject* flash = socketEffect.get()) flash->SetActive(true);
    LaunchBullet();
}

void ShotGun::LaunchBullet() {
    const GameObject* tpl = bulletPrefab.get();
    if (tpl == nullptr) {
        Log::Error("gun '", gameObject().name(), "' has no bullet template");
        return;
    }
    GameObject* go = Instantiate(*tpl);
    GatlinBullet* bullet = go != nullptr ? go->GetComponent<GatlinBullet>() : nullptr;
    if (bullet == nullptr) {
        Log::Error("gun '", gameObject().name(), "': its bullet template has no GatlinBullet");
        // The copy already exists in the scene at this point, so it has to be removed before
        // giving up.
        if (go != nullptr) ot::Destroy(go);
        return;
    }
    go->transform().SetPosition(DamageOverTime::MuzzlePosition(frontPoint.get(), transform()));
    go->transform().SetEulerAngles(transform().eulerAngles());
    bullet->bReleaseWhenSpent = true;
    const Vec3 dir = DamageOverTime::BarrelDirection(backPoint.get(), frontPoint.get(), transform());
    // Position, angles and the release flag are set before Init, so the bullet starts from a
    // complete state.
    bullet->Init(this, dir);
    if (CombatFeedback* fx = CombatFeedback::Instance()) fx->OnShot(go->transform().position(), dir);
}

void ShotGun::UseEffectDone() {
    recoil.Rewind();
    if (GameObject* flash = socketEffect.get()) flash->SetActive(false);
    if (LineRenderer* line = shotLine.get()) line->gameObject().SetActive(false);
    // Set after the rewind, so this fixed pose wins over whatever angles the rewind restores.
    transform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
}

}  // namespace ot
