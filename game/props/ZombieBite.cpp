/*
 * Use checks target, row and range, and hurts the target only once the base prop has granted the
 * use; UseEffect shows the bite on the target.
 */
#include "game/props/ZombieBite.h"

#include "game/data/GameContext.h"
#include "game/data/PropCfg.h"
#include "game/props/Combatant.h"
#include "game/props/EffectRes.h"

namespace ot {

bool ZombieBite::Use() {
    Combatant* owner = Owner();
    Combatant* target = owner != nullptr ? owner->AttackTarget() : nullptr;
    if (target == nullptr || Cfg == nullptr) return false;
    const float d = glm::distance(owner->transform().position(), target->transform().position());
    if (!IsInEffectRange(*Cfg, d)) return false;
    // Asked after the range check, so a target out of reach does not start a base use.
    if (!BaseProp::Use()) return false;
    target->BeHit(owner, *Cfg);
    return true;
}

void ZombieBite::UseEffect() {
    BaseProp::UseEffect();
    Combatant* owner = Owner();
    // Looked up again, as nothing is handed over from Use.
    Combatant* target = owner != nullptr ? owner->AttackTarget() : nullptr;
    GameContext* game = GameContext::Current();
    EffectRes* effects = game != nullptr ? game->Effects() : nullptr;
    if (target == nullptr || effects == nullptr) return;
    effects->PlayPooled(EffectType::ZombieBite, &target->transform());
}

}  // namespace ot
