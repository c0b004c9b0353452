#include "game/props/EffectRes.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

void EffectRes::Reflect(TypeBuilder<EffectRes>& t) {
    t.Field("EffectList", &EffectRes::EffectList);
}

void EffectRes::Awake() {
    effectResDict.clear();
    for (const Ref<GameObject>& tpl : EffectList) {
        const GameObject* go = tpl.get();
        if (go == nullptr) continue;
        if (effectResDict.count(go->name()) != 0) {
            Log::Error("effect registry lists '", go->name(), "' twice; the first is kept");
            continue;
        }
        effectResDict[go->name()] = tpl;
    }
}

GameObject* EffectRes::SpawnEffect(const std::string& effect, Transform* parent) {
    auto it = effectResDict.find(effect);
    const GameObject* tpl = it != effectResDict.end() ? it->second.get() : nullptr;
    if (tpl == nullptr) {
        Log::Error("cant find effect ", effect);
        return nullptr;
    }
    GameObject* go = Instantiate(*tpl, parent);
    if (go != nullptr) go->transform().SetLocalPosition(Vec3(0.0f));
    return go;
}

GameObject* EffectRes::SpawnEffect(EffectType effect, Transform* parent) {
    return SpawnEffect(std::string(EffectTypeName(effect)), parent);
}

}  // namespace ot
