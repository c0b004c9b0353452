/*
 * Builds the single in-memory set of prop, role, plot, store and drop tables, together with the
 * player's saved record. The first Instance() call runs the constructor, which loads the record,
 * fills the tables from literals and then removes bag entries that the prop table does not
 * support. The lookups afterwards only read the tables and return pointers to rows, or null for an
 * unknown id.
 */
#include "game/data/GlobalConfig.h"

#include "game/data/LocalStorage.h"
#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"

namespace ot {

namespace {
// A function-local static is built at the first call, so it is ready even when another file's
// static initialiser asks for the instance.
std::unique_ptr<GlobalConfig>& Holder() {
    static std::unique_ptr<GlobalConfig> instance;
    return instance;
}
}  // namespace

GlobalConfig& GlobalConfig::Instance() {
    std::unique_ptr<GlobalConfig>& h = Holder();
    if (!h) h.reset(new GlobalConfig());
    return *h;
}

// Destroys the instance, so references and row pointers taken from it dangle and must be fetched
// again through Instance().
void GlobalConfig::Reset() {
    Holder().reset();
}

GlobalConfig::GlobalConfig() {
    InitMembers = {2, 3};
    LoadSavedRecord();
    BuildPropTable();
    BuildRoleTable();
    BuildPlotTable();
    BuildStoreTable();
    BuildDropTable();
    // Runs after BuildPropTable because it checks the loaded bag against PropCfgDict; with that
    // table still empty, every entry would be dropped.
    DropUnknownBagEntries();
}

void GlobalConfig::LoadSavedRecord() {
    try {
        PlayerData = LocalStorage::LoadPlayerData();
        return;
    } catch (const PlayerDataError& ex) {
        // The record cannot be read: keep its value aside, untouched (as text whatever its kind),
        // and start from a new one.
        const std::optional<PrefRawValue> raw = Prefs::Current().GetRaw(LocalStorage::kPlayerDataKey);
        const bool wrongKind = raw && raw->kind != PrefRawValue::Kind::Text;
        std::string backup;
        // A value of another kind is backed up even when its text is empty, whereas an empty text
        // value leaves nothing to keep.
        if (raw && (wrongKind || !raw->text.empty())) {
            backup = kUnreadableKey;
            // Looks for a free key so that an earlier backup is not overwritten: with
            // "PlayerData.unreadable" and its ".2" taken, the loop settles on ".3".
            for (int n = 2; Prefs::HasKey(backup); ++n) backup = std::string(kUnreadableKey) + "." + std::to_string(n);
            Prefs::SetString(backup, raw->text);
        }
        const std::string what = wrongKind ? std::string("it was stored as ") + raw->KindName() : ex.what();
        Log::Error("saved player data is unreadable (", what, ")",
                   backup.empty() ? std::string("; it was empty") : "; its value was kept under \"" + backup + "\"",
                   "; starting from a new record");
    }
    // The ot:: prefix is needed because the member PlayerData hides the type of that name here.
    // The save below replaces the unreadable value under the same key, so the backup has to be
    // written before it.
    PlayerData = ot::PlayerData();
    LocalStorage::SavePlayerData(PlayerData);
    PlayerData.BagProps.emplace();  // as loading a new document would
}

void GlobalConfig::BuildPropTable() {
    // The arguments follow the order of the fields set below, except FlyDist and DuringTime, which
    // are 0 in each row. Type 8 thus has Damage 150, CDTime 1 and EffectDist 3.
    auto add = [this](std::int32_t type, const char* name, std::int32_t damage, float cd, float dist, const char* icon,
                      const char* prefab, bool noMesh, const char* classType, const char* effect) {
        PropCfg c;
        c.PropType = type;
        c.Name = name;
        c.Damage = damage;
        c.CDTime = cd;
        c.EffectDist = dist;
        c.FlyDist = 0.0f;
        c.IconPath = icon;
        c.Prefab = prefab;
        c.IsNoMesh = noMesh;
        c.ClassType = classType;
        c.EffectRes = effect;
        c.DuringTime = 0.0f;
        PropCfgDict.set(type, c);
    };
    add(1, "猎枪", 55, 0.5f, 8, "Textures/shotgun", "Prefabs/Props/shotgun", false, "", "");
    add(2, "火箭炮", 250, 5, 0, "Textures/rpg", "Prefabs/Props/rpg", false, "", "");
    // A row with an empty Prefab needs a ClassType, since ExtentFunc::GetObject then builds the
    // prop from the default template plus that class. Types 3 and 6 are such rows.
    add(3, "僵尸攻击", 10, 3, 1, "", "", true, "ZombieBite", "");
    add(4, "手枪", 20, 1.5f, 8, "Textures/gun", "Prefabs/Props/gun", false, "", "");
    add(5, "火符", 90, 5, 0, "Textures/fireball", "Prefabs/Props/fireballCharm", false, "", "");
    add(6, "落雷", 60, 4, 6, "", "", true, "LockTarget", "ThunderEffect");
    add(7, "落雷符", 55, 4, 6, "Textures/fu_yellow_thunder", "Prefabs/Props/fu_yellow_thunder", false, "",
        "ThunderEffect");
    add(8, "手雷", 150, 1, 3, "Textures/grenade", "Prefabs/Props/grenade", false, "", "grenadeEntity");
    add(9, "镭射枪", 40, -1, 15, "Textures/plasma", "Prefabs/Props/plasma", false, "", "");
    add(10, "忍者飞镖", 30, 1, 6, "Textures/ninja_dart", "Prefabs/Props/ninja_dart", false, "", "ninja_dart");
    add(11, "土咒", 170, 1, 0, "Textures/fu_yellow_tushi", "Prefabs/Props/fu_yellow_tushi", false, "", "");
    add(12, "加特林", 45, -1, 15, "Textures/gatlin", "Prefabs/Props/gatlin", false, "", "");
}

void GlobalConfig::BuildRoleTable() {
    auto add = [this](std::int32_t type, const char* name, float blood, float speed, const char* prefab,
                      std::int32_t defaultProp, float alert, float dropProbability) {
        RoleCfg c;
        c.RoleType = type;
        c.Name = name;
        c.Blood = blood;
        c.Speed = speed;
        c.Defense = 0.0f;
        c.MagicResistance = 0.0f;
        c.Prefab = prefab;
        // Each non-zero value in the rows below matches a PropType in the prop table, such as 10
        // for role type 6; 0 matches no prop row.
        c.DefalutProp = defaultProp;
        c.AlertRange = alert;
        c.DropPropProbability = dropProbability;
        RoleCfgDict.set(type, c);
    };
    add(1, "玩家", 70, 3, "Prefabs/Role/old_man", 0, 0, 0);
    add(2, "僵尸", 60, 1.5f, "Prefabs/Role/zombie", 3, 6, 0.2f);
    add(3, "老爷爷", 50, 1, "Prefabs/Role/old_man", 4, 0, 0.2f);
    add(4, "肌肉僵尸", 200, 1.7f, "Prefabs/Role/zombie_big", 3, 0, 0.35f);
    add(5, "雷神", 100, 2, "Prefabs/Role/thor", 6, 0, 0.2f);
    add(6, "忍者", 75, 6, "Prefabs/Role/ninjia", 10, 0, 0.6f);
    add(7, "僵尸Boss", 1000, 1.8f, "Prefabs/Role/zombie_boss", 8, 0, 0.95f);
}

void GlobalConfig::BuildPlotTable() {
    PlotCfg plot;
    plot.Id = 1;
    plot.AddContent(1, "根据情报,这个小镇还有多名被困弱小,可怜又无助普通市民,我们得加快速度了.");
    plot.AddContent(1, "明白!!!");
    PlotCfgDict.set(plot.Id, plot);
}

void GlobalConfig::BuildStoreTable() {
    const StoreCfg rows[] = {{1, 1, 15, 5}, {2, 1, 30, 12}, {3, 4, 25, 25},  {4, 5, 50, 5},    {5, 7, 35, 3},
                             {6, 8, 70, 5}, {7, 9, 100, 6}, {8, 10, 60, 12}, {9, 12, 150, 10}, {10, 11, 80, 2}};
    // The key comes from the row itself, so each row needs its own ProductId.
    for (const StoreCfg& r : rows) StoreCfgDict.set(r.ProductId, r);
}

void GlobalConfig::BuildDropTable() {
    // Each triple is PropType, MinCount, MaxCount with the maximum excluded, so {4, 3, 8} allows 3
    // to 7 uses of prop type 4. Role types 1 and 5 get no list, and GetDropData returns null for
    // them.
    DropPropMap[2] = {{4, 3, 8}, {1, 3, 5}, {2, 1, 3}};
    DropPropMap[4] = {{1, 10, 15}, {4, 15, 20}, {2, 1, 3}, {5, 1, 2}};
    DropPropMap[3] = {{1, 3, 8}, {4, 5, 10}, {5, 1, 5}, {8, 1, 2}, {2, 1, 2}};
    DropPropMap[6] = {{7, 1, 5}, {5, 3, 8}, {10, 8, 15}, {11, 3, 5}};
    DropPropMap[7] = {{12, 5, 13}, {9, 3, 6}, {11, 3, 5}, {8, 1, 5}};
}

// Changes only the live record; the store keeps the dropped entries until the next save.
void GlobalConfig::DropUnknownBagEntries() {
    if (!PlayerData.BagProps) return;
    // Types are gathered first and erased after the loop, so the map is not changed while it is
    // being walked.
    std::vector<std::int32_t> unknown;
    std::vector<std::int32_t> empty;
    for (const auto& [type, item] : *PlayerData.BagProps) {
        // The null test must come before the PropType comparison. Key 4 holding PropType 5 counts
        // as mismatched, and so does an entry saved without a PropType, which loads as 0.
        if (!PropCfgDict.contains(type) || !item || item->PropType != type) {
            unknown.push_back(type);
        } else if (item->Count <= 0) {
            // A kind with no uses left cannot be carried (the game would hand out a fresh prop for it).
            empty.push_back(type);
        }
    }
    for (std::int32_t type : unknown) {
        Log::Warning("saved bag: prop type ", type, " has no prop table row (or a mismatched entry); dropped");
        PlayerData.BagProps->erase(type);
    }
    for (std::int32_t type : empty) {
        Log::Warning("saved bag: prop type ", type, " has no uses left; dropped");
        PlayerData.BagProps->erase(type);
    }
}

// Only this lookup logs a missing row; the other getters return null silently.
const RoleCfg* GlobalConfig::GetRoleCfg(std::int32_t roleType) const {
    const RoleCfg* r = RoleCfgDict.get(roleType);
    if (r == nullptr) Log::Error("不存在 role type:", roleType);
    return r;
}

const PropCfg* GlobalConfig::GetPropCfg(std::int32_t propId) const {
    return PropCfgDict.get(propId);
}

const PlotCfg* GlobalConfig::GetPlotCfg(std::int32_t id) const {
    return PlotCfgDict.get(id);
}

const std::vector<DropPropItem>* GlobalConfig::GetDropData(std::int32_t roleType) const {
    auto it = DropPropMap.find(roleType);
    return it == DropPropMap.end() ? nullptr : &it->second;
}

}  // namespace ot
