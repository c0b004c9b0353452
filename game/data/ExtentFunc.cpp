/*
 * Turns the paths held in prop and role rows into loaded resources. GetSprite and GetPrefab hand
 * back what the loader returns, while GetObject instantiates a new object from a template.
 */
#include "game/data/ExtentFunc.h"

#include "game/data/PropCfg.h"
#include "game/data/RoleCfg.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/render/Sprite.h"

namespace ot {

std::shared_ptr<Sprite> ExtentFunc::GetSprite(const PropCfg& cfg) {
    if (cfg.IconPath.empty()) return nullptr;
    return Resources::LoadAsset<Sprite>(cfg.IconPath);
}

GameObject* ExtentFunc::GetObject(const PropCfg& prop) {
    if (!prop.Prefab.empty()) {
        GameObject* tpl = Resources::Load(prop.Prefab);
        if (tpl == nullptr) {
            Log::Error(prop.Prefab, "is null");
            return nullptr;
        }
        return Instantiate(*tpl);
    }
    // Reached only by rows without a prefab, such as prop type 3, whose class ZombieBite is added
    // to a copy of the default template.
    if (!prop.ClassType.empty()) {
        GameObject* tpl = Resources::Load(kDefaultPropPrefab);
        if (tpl == nullptr) {
            Log::Error(kDefaultPropPrefab, "is null");
            return nullptr;
        }
        GameObject* go = Instantiate(*tpl);
        // A class that cannot be added fails the whole call, so the copy is destroyed instead of
        // being left behind.
        if (go != nullptr && go->AddComponent(prop.ClassType) == nullptr) {
            Destroy(go);
            return nullptr;
        }
        return go;
    }
    Log::Error("don't set class type");
    return nullptr;
}

GameObject* ExtentFunc::GetPrefab(const RoleCfg& cfg) {
    GameObject* tpl = cfg.Prefab.empty() ? nullptr : Resources::Load(cfg.Prefab);
    if (tpl == nullptr) Log::Error(cfg.Prefab, "is null");
    return tpl;
}

}  // namespace ot
