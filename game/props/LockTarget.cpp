#include "game/props/LockTarget.h"

#include "game/data/PropCfg.h"
#include "game/flow/GameLogic.h"
#include "game/props/EffectRes.h"
#include "game/props/ParticleEffect.h"
#include "game/roles/Role.h"
#include "platform/core/Log.h"

namespace ot {

bool LockTarget::Use() {
    Role* owner = Owner();
    if (owner == nullptr || Cfg == nullptr) return false;
    target = owner->attackTarget;
    if (!target) target = owner->GetNearestRole(Cfg->EffectDist);
    Role* t = target.get();
    if (t == nullptr) return false;
    if (!BaseProp::Use()) return false;
    t->BeHit(owner, *Cfg);
    return true;
}

void LockTarget::UseEffect() {
    BaseProp::UseEffect();
    Role* t = target.get();
    GameLogic* logic = GameLogic::Instance();
    EffectRes* effects = logic != nullptr ? logic->EffectResMng.get() : nullptr;
    if (t == nullptr || effects == nullptr || Cfg == nullptr) return;
    GameObject* fx = effects->SpawnEffect(Cfg->EffectRes, &t->transform());
    if (fx == nullptr) {
        Log::Error("dont exist effect res", Cfg->EffectRes);
        return;
    }
    fx->transform().SetLocalPosition(Vec3(0.0f));
    if (ParticleEffect* pe = fx->GetComponent<ParticleEffect>()) pe->Play();
}

}  // namespace ot
