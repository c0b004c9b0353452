#pragma once
// The built-in game tables and the live saved record, one instance per process.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/data/DropPropItem.h"
#include "game/data/PlayerData.h"
#include "game/data/PlotCfg.h"
#include "game/data/PropCfg.h"
#include "game/data/RoleCfg.h"
#include "game/data/StoreCfg.h"
#include "platform/core/OrderedMap.h"
#include "platform/core/Ref.h"

namespace ot {

class GameObject;

/// Built on first use (which also loads the saved record) and kept until the process ends.
class GlobalConfig {
public:
    static constexpr const char* IconResRoot = "Textures/";
    static constexpr const char* PropPrefabResRoot = "Prefabs/Props/";
    static constexpr const char* heroPrefabResRoot = "Prefabs/Role/";
    /// Where an unreadable saved document is kept ("PlayerData.unreadable", then ".2", ".3", ...).
    static constexpr const char* kUnreadableKey = "PlayerData.unreadable";

    static GlobalConfig& Instance();
    /// Forgets the singleton so the next Instance() builds it (and reads the store) afresh.
    static void Reset();

    std::map<std::int32_t, std::vector<DropPropItem>> DropPropMap;
    std::vector<std::int32_t> InitMembers;
    OrderedMap<std::int32_t, PropCfg> PropCfgDict;
    OrderedMap<std::int32_t, RoleCfg> RoleCfgDict;
    OrderedMap<std::int32_t, PlotCfg> PlotCfgDict;
    OrderedMap<std::int32_t, StoreCfg> StoreCfgDict;
    std::map<std::string, Ref<GameObject>> PreloadEffect;
    ot::PlayerData PlayerData;

    /// The shared row, or null with the error "不存在 role type:" + id.
    const RoleCfg* GetRoleCfg(std::int32_t roleType) const;
    const PropCfg* GetPropCfg(std::int32_t propId) const;
    const PlotCfg* GetPlotCfg(std::int32_t id) const;
    const std::vector<DropPropItem>* GetDropData(std::int32_t roleType) const;

private:
    GlobalConfig();
    void LoadSavedRecord();
    void BuildPropTable();
    void BuildRoleTable();
    void BuildPlotTable();
    void BuildStoreTable();
    void BuildDropTable();
    void DropUnknownBagEntries();
};

}  // namespace ot
