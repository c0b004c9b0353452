/*
 * Init raises the target's invincibility and starts a timer on the shield's own object; OnDestroy
 * lowers the flag again and removes the effect copy.
 */
#include "game/props/Shield.h"

#include "game/data/PropCfg.h"
#include "game/props/Combatant.h"
#include "game/props/ParticleEffect.h"
#include "platform/core/GameObject.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

void Shield::Reflect(TypeBuilder<Shield>& t) {
    t.Field("effect", &Shield::effect);
}

void Shield::Init(Combatant* target, const PropCfg& cfg) {
    owner = target;
    // The row is kept by address, so it has to outlive the shield.
    propCfg = &cfg;
    if (target != nullptr) target->IsInvincible = true;
    if (const GameObject* tpl = effect.get(); tpl != nullptr && target != nullptr) {
        // Under the role so the bubble goes where it goes.
        effectObj = ParticleEffect::PlayCopy(*tpl, target->transform().position(), &target->transform());
    }
    // This timer leads to OnDestroy, which ends the protection: a DuringTime of 3 gives three
    // seconds.
    Destroy(&gameObject(), cfg.DuringTime);
}

void Shield::OnDestroy() {
    if (GameObject* fx = effectObj.get()) Destroy(fx);
    if (Combatant* r = owner.get()) r->IsInvincible = false;
}

}  // namespace ot
