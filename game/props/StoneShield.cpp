/*
 * Runs the wall in two phases told apart by bInHurtPart. Process turns the box into a trigger,
 * starts the climb and schedules AniDone. A role other than the caster that enters during the
 * climb is hurt and thrown, and the wall is set to vanish. AniDone makes the box solid and closes
 * the hurt phase.
 */
#include "game/props/StoneShield.h"

#include "game/data/PropCfg.h"
#include "game/props/Combatant.h"
#include "game/props/ParticleEffect.h"
#include "game/props/PropTuning.h"
#include "platform/anim/Tweens.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

void StoneShield::Reflect(TypeBuilder<StoneShield>& t) {
    t.Base<MagicEntity>()
        .Field("delayEnableColliderTime", &StoneShield::delayEnableColliderTime)
        .Field("defense", &StoneShield::defense)
        .Field("power", &StoneShield::power);
}

void StoneShield::Process() {
    boxCollider = GetComponent<BoxCollider>();
    if (BoxCollider* box = boxCollider.get()) box->SetTrigger(true);
    bInHurtPart = true;
    Invoke("AniDone", delayEnableColliderTime, [this] { AniDone(); });
    // The stone itself climbs out of the ground while the wall rises.
    Transform* model = transform().Find("model");
    if (model != nullptr && boxCollider) {
        const Vec3 at = model->localPosition();
        // Starts lower by the box's full height: with a resting y of 0 and a box 2 high, the model
        // climbs from -2 to 0 in the same time the box needs to turn solid.
        model->SetLocalPosition({at.x, at.y - boxCollider->size().y, at.z});
        riseTween = Tweens::LocalMoveY(*model, at.y, delayEnableColliderTime).SetEase(Ease::OutQuad);
    }
    if (ParticleEffect* dust = GetComponent<ParticleEffect>()) dust->Play();
}

void StoneShield::AniDone() {
    if (BoxCollider* box = boxCollider.get()) box->SetTrigger(false);
    bInHurtPart = false;
}

void StoneShield::OnTriggerEnter(Collider& other) {
    if (!bInHurtPart) return;
    Combatant* role = other.GetComponent<Combatant>();
    Combatant* caster = Caster();
    if (role == nullptr || role == caster) return;
    // Cleared before the hit is dealt, so one wall hurts a single role even if others enter before
    // it vanishes.
    bInHurtPart = false;
    if (const PropCfg* cfg = CasterCfg()) role->BeHit(caster, *cfg);
    const BoxCollider* box = boxCollider.get();
    role->BeBombed(transform().position(), power, box != nullptr ? box->size().x : 0.0f);
    Destroy(&gameObject(), prop_tuning::kWallVanishSeconds);
}

void StoneShield::BeHit(Combatant* attacker, const PropCfg& propData) {
    (void)attacker;
    // Strictly less: with a defense of 20, damage of 20 leaves the wall standing and 21 destroys
    // it. defense is not reduced, so weak hits do not add up.
    if (defense < static_cast<float>(propData.Damage)) Destroy(&gameObject());
}

}  // namespace ot
