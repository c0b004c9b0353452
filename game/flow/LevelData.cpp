/*
 * Gathers what one level consists of and switches it on and off. Init has to run first: it takes
 * the number from the object's name, drops unknown conditions and fills the lists that EnterLevel
 * and ExitLevel walk. The level keeps only the required amounts; the progress lives with the
 * caller, in the map that GetConditionDict builds.
 */
#include "game/flow/LevelData.h"

#include <algorithm>
#include <charconv>

#include "game/ai/EnemySpawner.h"
#include "game/flow/LevelPartObject.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

void LevelData::Reflect(TypeBuilder<LevelData>& t) {
    t.Field("spawnerRoot", &LevelData::spawnerRoot)
        .Field("Conditions", &LevelData::Conditions)
        .Field("partObjRefs", &LevelData::partObjRefs);
}

std::optional<std::int32_t> LevelData::ParseIndex(std::string_view name) {
    const std::size_t dash = name.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    std::string_view piece = name.substr(dash + 1);
    // With no second '-' the find gives npos and the whole piece stays. "Level-12-b" is cut to
    // "12-b", then to "12"; "Level--3" leaves an empty piece, so a negative number can't come out.
    piece = piece.substr(0, piece.find('-'));
    std::int32_t value = 0;
    const char* end = piece.data() + piece.size();
    const auto [ptr, ec] = std::from_chars(piece.data(), end, value);
    // The number must fill the piece: "Level-3a" stops at the 'a' and gives none, as does a value
    // too large for 32 bits.
    if (ec != std::errc() || ptr != end || piece.empty()) return std::nullopt;
    return value;
}

void LevelData::Init() {
    SpawnerList.clear();
    PartObjList.clear();
    const std::string& name = gameObject().name();
    if (const auto index = ParseIndex(name)) {
        Index = *index;
    } else {
        Index = 0;
        Log::Error("level '", name, "': no level number after the first '-' of its name (a name like \"Level-2\")");
    }
    // A kind this game does not know could never be met nor shown: it is dropped, not kept as a lock.
    for (std::size_t i = 0; i < Conditions.size(); ++i) {
        if (!IsKnownCondition(Conditions[i].Type)) {
            Log::Error("level '", name, "': condition ", i, " has the unknown kind ",
                       static_cast<std::int32_t>(Conditions[i].Type), "; it is ignored");
        }
    }
    // Erased only after the loop, so that the logged positions match the layout's list.
    std::erase_if(Conditions, [](const PassCondition& c) { return !IsKnownCondition(c.Type); });

    const Transform* root = spawnerRoot.get();
    if (root == nullptr) {
        Log::Error("spawnerRoot dont set (level '", name, "')");
        return;
    }
    std::vector<EnemySpawner*> spawners;
    root->gameObject().GetComponentsInChildren(spawners);
    SpawnerList.assign(spawners.begin(), spawners.end());

    std::vector<LevelPartObject*> parts;
    gameObject().GetComponentsInChildren(parts);
    for (const Ref<LevelPartObject>& ref : partObjRefs) {
        LevelPartObject* part = ref.get();
        // A part that is both below this object and referenced is listed once.
        if (part != nullptr && part->gameObject().activeInHierarchy() &&
            std::find(parts.begin(), parts.end(), part) == parts.end()) {
            parts.push_back(part);
        }
    }
    PartObjList.assign(parts.begin(), parts.end());
}

std::map<ECondition, PassCondition> LevelData::GetConditionDict() const {
    std::map<ECondition, PassCondition> progress;
    // Two conditions of one kind share a single record, so the larger amount decides when both are
    // met.
    for (const PassCondition& c : Conditions) progress[c.Type] = PassCondition::ProgressFor(c);
    return progress;
}

void LevelData::EnterLevel() {
    for (const Ref<EnemySpawner>& ref : SpawnerList) {
        if (EnemySpawner* s = ref.get()) s->StartSpawn();
    }
}

void LevelData::ExitLevel() {
    for (const Ref<LevelPartObject>& ref : PartObjList) {
        LevelPartObject* part = ref.get();
        if (part != nullptr && part->ObjectType == EPartObject::Obstacle) part->gameObject().SetActive(false);
    }
    for (const Ref<EnemySpawner>& ref : SpawnerList) {
        if (EnemySpawner* s = ref.get()) s->StopSpawn();
    }
}

}  // namespace ot
