/*
 * Picks one target, asks the base class for the use and then hits the target directly, with no
 * projectile. Use stores the target before it calls the base class, since UseEffect reads that
 * field.
 */
#include "game/props/LockTarget.h"

#include "game/data/GameContext.h"
#include "game/data/PropCfg.h"
#include "game/props/Combatant.h"
#include "game/props/EffectRes.h"
#include "game/props/ParticleEffect.h"
#include "platform/core/Log.h"

namespace ot {

bool LockTarget::Use() {
    Combatant* owner = Owner();
    if (owner == nullptr || Cfg == nullptr) return false;
    target = owner->AttackTarget();
    if (!target) target = owner->NearestCombatant(Cfg->EffectDist);
    Combatant* t = target.get();
    // Without a target the base use is not even tried.
    if (t == nullptr) return false;
    if (!BaseProp::Use()) return false;
    // Reached only once the use is granted, so a refused one hurts nobody.
    t->BeHit(owner, *Cfg);
    return true;
}

void LockTarget::UseEffect() {
    BaseProp::UseEffect();
    Combatant* t = target.get();
    GameContext* game = GameContext::Current();
    EffectRes* effects = game != nullptr ? game->Effects() : nullptr;
    if (t == nullptr || effects == nullptr || Cfg == nullptr) return;
    // Parented to the target, so the effect moves along with it.
    GameObject* fx = effects->SpawnEffect(Cfg->EffectRes, &t->transform());
    if (fx == nullptr) {
        Log::Error("dont exist effect res", Cfg->EffectRes);
        return;
    }
    fx->transform().SetLocalPosition(Vec3(0.0f));
    if (ParticleEffect* pe = fx->GetComponent<ParticleEffect>()) pe->Play();
}

}  // namespace ot
