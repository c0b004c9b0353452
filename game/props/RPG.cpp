/*
 * Each use plays the launch smoke, copies the rocket template and sends the copy off along the
 * barrel. The direction and the fallback muzzle position come from static helpers of
 * DamageOverTime, which is not a base of this class.
 */
#include "game/props/RPG.h"

#include "game/props/DamageOverTime.h"
#include "game/props/ParticleEffect.h"
#include "game/props/RPGBullet.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

void RPG::Reflect(TypeBuilder<RPG>& t) {
    t.Base<BaseProp>()
        .Field("lanuchSomke", &RPG::lanuchSomke)
        .Field("backPoint", &RPG::backPoint)
        .Field("frontPoint", &RPG::frontPoint)
        .Field("bulletPrefab", &RPG::bulletPrefab);
}

void RPG::Start() {
    BaseProp::Start();
}

bool RPG::Use() {
    return BaseProp::Use();
}

void RPG::UseEffect() {
    BaseProp::UseEffect();
    ParticleEffect* smoke = lanuchSomke.get();
    if (smoke != nullptr) smoke->Play();
    const GameObject* tpl = bulletPrefab.get();
    if (tpl == nullptr) {
        Log::Error("rocket launcher '", gameObject().name(), "' has no rocket template");
        return;
    }
    GameObject* go = Instantiate(*tpl);
    RPGBullet* rocket = go != nullptr ? go->GetComponent<RPGBullet>() : nullptr;
    if (rocket == nullptr) {
        Log::Error("rocket launcher '", gameObject().name(), "': its rocket template has no RPGBullet");
        // A copy without the component could not fly and would stay in the scene.
        if (go != nullptr) ot::Destroy(go);
        return;
    }
    // Comes before SetActive, so that a rocket copied from an inactive template has its direction
    // before it wakes.
    rocket->Init(this, DamageOverTime::BarrelDirection(backPoint.get(), frontPoint.get(), transform()));
    go->SetActive(true);
    go->transform().SetEulerAngles(transform().eulerAngles());
    // The copy has no parent, so its local scale is its world scale: a launcher scaled 0.5 under a
    // parent scaled 2 gives a rocket of scale 1.
    go->transform().SetLocalScale(transform().lossyScale());
    go->transform().SetPosition(smoke != nullptr ? smoke->transform().position()
                                                 : DamageOverTime::MuzzlePosition(frontPoint.get(), transform()));
}

}  // namespace ot
