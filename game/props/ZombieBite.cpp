#include "game/props/ZombieBite.h"

#include "game/data/PropCfg.h"
#include "game/flow/GameLogic.h"
#include "game/props/EffectRes.h"
#include "game/props/ParticleEffect.h"
#include "game/roles/Role.h"

namespace ot {

bool ZombieBite::Use() {
    Role* owner = Owner();
    Role* target = owner != nullptr ? owner->attackTarget.get() : nullptr;
    if (target == nullptr || Cfg == nullptr) return false;
    const float d = glm::distance(owner->transform().position(), target->transform().position());
    if (!IsInEffectRange(*Cfg, d)) return false;
    if (!BaseProp::Use()) return false;
    target->BeHit(owner, *Cfg);
    return true;
}

void ZombieBite::UseEffect() {
    BaseProp::UseEffect();
    Role* owner = Owner();
    Role* target = owner != nullptr ? owner->attackTarget.get() : nullptr;
    GameLogic* logic = GameLogic::Instance();
    EffectRes* effects = logic != nullptr ? logic->EffectResMng.get() : nullptr;
    if (target == nullptr || effects == nullptr) return;
    if (GameObject* fx = effects->SpawnEffect(EffectType::ZombieBite, &target->transform())) {
        fx->transform().SetLocalPosition(Vec3(0.0f));
        if (ParticleEffect* pe = fx->GetComponent<ParticleEffect>()) pe->Play();
    }
}

}  // namespace ot
