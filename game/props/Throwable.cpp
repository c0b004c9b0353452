/*
 * After the base effect, takes an object from the effect registry under the row's EffectRes name,
 * moves it to the prop and hands it to its ThrowableEntity together with the holder and the row. A
 * missing row, name, registry or component ends the throw early.
 */
#include "game/props/Throwable.h"

#include "game/data/GameContext.h"
#include "game/data/PropCfg.h"
#include "game/props/EffectRes.h"
#include "game/props/ThrowableEntity.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace ot {

bool Throwable::Use() {
    return BaseProp::Use();
}

void Throwable::UseEffect() {
    BaseProp::UseEffect();
    if (Cfg == nullptr || Cfg->EffectRes.empty()) {
        Log::Error("特效未配置");
        return;
    }
    GameContext* game = GameContext::Current();
    EffectRes* effects = game != nullptr ? game->Effects() : nullptr;
    if (effects == nullptr) {
        Log::Error("no effect registry to throw '", Cfg->EffectRes, "' from");
        return;
    }
    GameObject* go = effects->SpawnEffect(Cfg->EffectRes, nullptr);
    if (go == nullptr) return;
    go->transform().SetLocalScale(Vec3(1.0f));
    go->transform().SetPosition(transform().position());
    ThrowableEntity* entity = go->GetComponent<ThrowableEntity>();
    if (entity == nullptr) {
        Log::Error("thrown object '", Cfg->EffectRes, "' has no ThrowableEntity");
        // Without the component BeThrown cannot be called, so the object is removed instead of
        // being left at the prop.
        ot::Destroy(go);
        return;
    }
    entity->BeThrown(Owner(), *Cfg);
}

}  // namespace ot
