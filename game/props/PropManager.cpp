/*
 * Builds props from their config rows, numbers them and keeps a map of those in the level.
 * DropProp only draws a type and a count and leaves the making to SpawnProp. The map holds
 * references that can outlast their prop, so HasProp checks the object as well as the key.
 */
#include "game/props/PropManager.h"

#include <limits>

#include "game/data/ExtentFunc.h"
#include "game/data/GameContext.h"
#include "game/data/GlobalConfig.h"
#include "game/props/BaseProp.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

namespace {
constexpr std::int32_t kRandomCountMin = 10;  // a spawn asked for count 0 gets 10..19 uses
constexpr std::int32_t kRandomCountEnd = 20;
}  // namespace

void PropManager::Reflect(TypeBuilder<PropManager>& t) {
    t.Field("PropRoot", &PropManager::PropRoot).Field("goldPrefab", &PropManager::goldPrefab);
}

void PropManager::Awake() {
    propEntityId_ = 1;
    gLogic = GetComponent<GameContext>();
    if (!gLogic) gLogic = FindObjectOfType<GameContext>();
}

std::int32_t PropManager::AutoPropEntityId() {
    const std::int32_t id = propEntityId_;
    // Stops at the largest value, because overflowing a signed integer is undefined behaviour.
    if (propEntityId_ < std::numeric_limits<std::int32_t>::max()) ++propEntityId_;
    return id;
}

// Each failure returns null before an id is drawn, so a failed spawn uses up no id.
BaseProp* PropManager::SpawnProp(std::int32_t propType, const Vec3& point, std::int32_t count) {
    const PropCfg* cfg = GlobalConfig::Instance().PropCfgDict.get(propType);
    if (cfg == nullptr) {
        Log::Error("找不到类型 ", propType, " 的道具配置");
        return nullptr;
    }
    GameObject* go = ExtentFunc::GetObject(*cfg);
    if (go == nullptr) {
        Log::Error("prop is null ", propType);
        return nullptr;
    }
    BaseProp* prop = go->GetComponent<BaseProp>();
    if (prop == nullptr) {
        Log::Error("prop object of type ", propType, " ('", go->name(), "') carries no prop component");
        // The object already exists at this point and would otherwise be left behind in the scene.
        ot::Destroy(go);
        return nullptr;
    }
    go->transform().SetParent(PropRoot.get(), true);
    go->transform().SetPosition(point);
    prop->Init(this, AutoPropEntityId(), cfg);
    // The end of the range is excluded. Only 0 asks for a random count; other values are kept as
    // given.
    if (count == 0) count = Random::Range(kRandomCountMin, kRandomCountEnd);
    prop->Count = count;
    propDict_[prop->Id] = prop;
    return prop;
}

BaseProp* PropManager::DropProp(std::int32_t roleType, const Vec3& point) {
    const std::vector<DropPropItem>* drops = GlobalConfig::Instance().GetDropData(roleType);
    if (drops == nullptr || drops->empty()) return nullptr;
    // Each entry is equally likely: a list of three gives index 0, 1 or 2.
    const DropPropItem& entry =
        (*drops)[static_cast<std::size_t>(Random::Range(0, static_cast<std::int32_t>(drops->size())))];
    // The upper bound is excluded here too, so bounds of 1 and 4 give 1, 2 or 3.
    return SpawnProp(entry.PropType, point, Random::Range(entry.MinCount, entry.MaxCount));
}

bool PropManager::HasProp(std::int32_t propEntityId) const {
    auto it = propDict_.find(propEntityId);
    return it != propDict_.end() && it->second;
}

void PropManager::AddProp(BaseProp& prop) {
    // A live prop keeps its entry, while an entry whose prop is gone is overwritten.
    if (HasProp(prop.Id)) return;
    propDict_[prop.Id] = &prop;
    prop.transform().SetParent(PropRoot.get(), true);
}

void PropManager::RemoveProp(std::int32_t entityId) {
    // Only forgets the prop and does not destroy it; an unknown id changes nothing.
    propDict_.erase(entityId);
}

}  // namespace ot
