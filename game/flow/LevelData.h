#pragma once
// One level of the game scene: its number, its enemy spawners, its obstacles and its pass conditions.

#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "game/data/PassCondition.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ot {

class EnemySpawner;
class LevelPartObject;

/// On a child of the level manager's object, named with its number after the first "-" ("Level-2").
/// Layout fields: "spawnerRoot" (parent of the level's spawners), "Conditions" (the pass conditions
/// with their required amounts, in order) and "partObjRefs" (level parts that live elsewhere in the
/// scene, such as the town's barriers, named by path). Init fills SpawnerList and PartObjList.
class LevelData : public Behaviour {
public:
    std::int32_t Index = 0;
    Ref<Transform> spawnerRoot;
    std::vector<Ref<EnemySpawner>> SpawnerList;
    std::vector<Ref<LevelPartObject>> PartObjList;
    std::vector<PassCondition> Conditions;
    std::vector<Ref<LevelPartObject>> partObjRefs;

    /// Reads the number from the name and gathers the spawners under spawnerRoot, then the part
    /// objects on this object and below it followed by the referenced ones (active ones only, in
    /// hierarchy order). Without spawnerRoot it logs "spawnerRoot dont set" and gathers nothing.
    void Init();
    /// One progress record per condition kind of Conditions, each at 0.
    std::map<ECondition, PassCondition> GetConditionDict() const;
    /// Every spawner of the level starts.
    void EnterLevel();
    /// The obstacles are deactivated, then the spawners stop.
    void ExitLevel();

    /// The decimal number after the first "-" of a level's name, up to the next "-" ("Level-3" and
    /// "Level-3-x" give 3); none when that piece is missing or is not a number.
    static std::optional<std::int32_t> ParseIndex(std::string_view name);

    static void Reflect(TypeBuilder<LevelData>& t);
};

}  // namespace ot
