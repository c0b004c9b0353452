#pragma once
// A game scene for a benchmark, built from scene text on the shipped assets, and the loop that
// times a piece of work per iteration while counting its heap allocations. The program defines
// OT_COUNT_ALLOCATIONS before it includes this header (see AllocationCounter.h).

#include <benchmark/benchmark.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "game/data/GlobalConfig.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/serialize/SceneLoader.h"
#include "support/AllocationCounter.h"

namespace ot::bench {

/// One frame at 60 frames a second, the step every game benchmark runs.
constexpr float kFrame = 1.0f / 60.0f;

/// The game controller with its role and prop roots, blood effects, a sound manager for hit sounds
/// and a floor `floorSize` metres wide: what roles need to stand, fight and bleed.
inline std::string CombatSceneText(int floorSize) {
    const std::string size = std::to_string(floorSize);
    return R"({"objects": [
    {"name": "GameLogic", "components": [{"type": "GameLogic", "EffectResMng": "Effects", "RoleRoot": "RoleRoot"},
                                         {"type": "PropManager", "PropRoot": "PropRoot"}]},
    {"name": "RoleRoot"}, {"name": "PropRoot"},
    {"name": "Effects", "components": [{"type": "EffectRes", "EffectList": [{"prefab": "Prefabs/Effects/Blood"}]}]},
    {"name": "SoundManager", "components": [{"type": "SoundManager", "beHitAudioPrefab": {"prefab": "Prefabs/Sound/be_hit"}}]},
    {"name": "Floor", "layer": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [)" +
           size + ", 1, " + size + R"(]}]}
]})";
}

/// An engine on the shipped assets and project settings with the game's types registered, fresh
/// game tables, and the objects of `sceneText` adopted into the live scene and woken. Nothing has
/// stepped yet; the tables are reset again when the world goes.
class GameBenchWorld {
public:
    explicit GameBenchWorld(const std::string& sceneText) {
        Log::SetEchoLevel(LogLevel::Error);
        EngineOptions options;
        options.assetRoots = {OT_SOURCE_ASSETS, OT_GENERATED_ASSETS};
        options.settingsFile = std::filesystem::path(OT_SOURCE_ASSETS) / "ProjectSettings.json";
        engine_ = std::make_unique<Engine>(options);
        RegisterGameTypes();
        GlobalConfig::Reset();
        Scene staging("bench", Scene::Kind::Storage);
        SceneLoader::LoadSceneText(sceneText, "bench.json", staging);
        const std::vector<Transform*> roots = staging.roots();
        for (Transform* r : roots) engine_->scene().Adopt(r->gameObject());
        for (Transform* r : roots) engine_->WakeTree(r->gameObject());
    }
    ~GameBenchWorld() { GlobalConfig::Reset(); }
    GameBenchWorld(const GameBenchWorld&) = delete;
    GameBenchWorld& operator=(const GameBenchWorld&) = delete;

    Engine& engine() { return *engine_; }

private:
    std::unique_ptr<Engine> engine_;
};

/// Times `work` once per iteration and reports the heap allocations it made, on average, as the
/// counter `counter`. `prepare` runs first in every iteration, outside the count; it pauses the
/// timer itself around any work it does (starting the next video, typing the line again).
template <class Work, class Prepare>
void MeasureAllocations(benchmark::State& state, const char* counter, Work&& work, Prepare&& prepare) {
    std::size_t allocations = 0;
    std::size_t runs = 0;
    for (auto _ : state) {
        prepare();
        const std::size_t before = Allocations();
        work();
        allocations += Allocations() - before;
        ++runs;
    }
    state.counters[counter] = static_cast<double>(allocations) / static_cast<double>(runs);
}

template <class Work>
void MeasureAllocations(benchmark::State& state, const char* counter, Work&& work) {
    MeasureAllocations(state, counter, work, [] {});
}

/// Steps `engine` one frame per iteration (after `prepare`, as above) and reports "allocs/frame".
template <class Prepare>
void MeasureFrames(benchmark::State& state, Engine& engine, Prepare&& prepare) {
    MeasureAllocations(
        state, "allocs/frame", [&engine] { engine.Step(1, kFrame); }, prepare);
}

inline void MeasureFrames(benchmark::State& state, Engine& engine) {
    MeasureFrames(state, engine, [] {});
}

}  // namespace ot::bench
