#pragma once
// What the headless game benchmarks share: the control objects of a town run (controller, roots,
// effects, sounds and the player), the run's set-up and the percentile of a list of frame times.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "game/GameTypes.h"
#include "game/ai/AiTypes.h"
#include "game/data/GlobalConfig.h"
#include "game/flow/GameLogic.h"
#include "game/roles/Player.h"
#include "platform/bt/BehaviorTree.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/serialize/SceneLoader.h"

namespace ot::bench {

/// The objects of the game scene a headless AI or horde run needs, as a template text.
inline constexpr const char* kControl = R"({
  "name": "Control",
  "children": [
    {"name": "GameLogic", "components": [
      {"type": "PropManager", "PropRoot": "Control/PropRoot"}, {"type": "MemberManager"},
      {"type": "GameLogic", "player": "Control/Player", "EffectResMng": "Control/Effects", "RoleRoot": "Control/RoleRoot"}]},
    {"name": "RoleRoot"},
    {"name": "PropRoot"},
    {"name": "Effects", "components": [{"type": "EffectRes", "EffectList": [
      {"prefab": "Prefabs/Effects/Blood"}, {"prefab": "Prefabs/Effects/ZombieBite"}]}]},
    {"name": "SoundManager", "components": [
      {"type": "SoundManager", "As3dOneShotPrefab": {"prefab": "Prefabs/Sound/one_shot"},
       "beHitAudioPrefab": {"prefab": "Prefabs/Sound/be_hit"}}]},
    {"template": "Prefabs/Role/old_man", "name": "Player", "tag": "Player", "position": [0, 0, -40],
     "components": [{"type": "Player", "Camp": "Player"}]}
  ]
})";

/// A headless town run as the AI and horde benchmarks start it: only errors echoed, a memory store,
/// an engine on the shipped assets, seed 7, the game's and the AI's types, a fresh configuration,
/// the zombie tree loaded, the town and the control objects made live and the player invincible
/// (bites cost no blood effects and nobody dies). `ready` says whether it all loaded; if not the
/// benchmark is skipped with the reason.
struct TownRun {
    std::unique_ptr<Engine> engine;
    std::shared_ptr<BehaviorTree> tree;
    Player* player = nullptr;
    bool ready = false;

    explicit TownRun(benchmark::State& state) {
        Log::SetEchoLevel(LogLevel::Error);
        Prefs::Install(std::make_unique<MemoryPreferenceStore>());
        EngineOptions options;
        options.assetRoots = {OT_SOURCE_ASSETS, OT_GENERATED_ASSETS};
        engine = std::make_unique<Engine>(options);
        Random::InitState(7);
        RegisterGameTypes();
        RegisterAiTasks();
        GlobalConfig::Reset();
        GameObject* town = Resources::Load("Prefabs/Town/town");
        GameObject* control = SceneLoader::LoadTemplateText(kControl, "bench control", engine->templates());
        tree = Resources::LoadAsset<BehaviorTree>("Trees/zombie");
        if (town == nullptr || control == nullptr || !tree) {
            state.SkipWithError("the town, the roles or the zombie tree did not load");
            return;
        }
        Instantiate(*town);
        GameObject* live = Instantiate(*control);
        player = GameLogic::Instance() != nullptr ? GameLogic::Instance()->GetPlayer() : nullptr;
        if (live == nullptr || player == nullptr) {
            state.SkipWithError("the game controller or the player did not load");
            return;
        }
        player->IsInvincible = true;
        ready = true;
    }
};

/// The p-th percentile (0..1) of the values, nearest rank; 0 for none.
inline double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5))];
}

}  // namespace ot::bench
