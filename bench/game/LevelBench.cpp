// Levels in numbers: the once-a-second check of a level's pass conditions with the mission
// panel's refresh, and a frame while a plot's line is being typed.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#define OT_COUNT_ALLOCATIONS
#include "game/GameTypes.h"
#include "game/ai/SubtitleManager.h"
#include "game/data/GlobalConfig.h"
#include "game/flow/LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/serialize/SceneLoader.h"
#include "support/AllocationCounter.h"

namespace ot {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

constexpr const char* kScene = R"({"objects": [
    {"name": "GameLogic", "components": [{"type": "GameLogic", "UIMain": "Canvas/HUD", "RoleRoot": "RoleRoot"}]},
    {"name": "RoleRoot"},
    {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas", "matchWidthOrHeight": 0.5}],
     "children": [{"template": "Prefabs/UI/HUD"}]},
    {"name": "LevelManager", "components": [{"type": "LevelManager", "lastLevelIndex": 3,
                                             "subtitleMng": "Canvas/HUD/Subtitle"}], "children": [
      {"name": "Level-1", "components": [{"type": "LevelData", "spawnerRoot": "LevelManager/Level-1",
        "Conditions": [{"Type": "KillCount", "ConditionValue": 1000000}, {"Type": "SaveSurviver", "ConditionValue": 3},
                       {"Type": "SurviveTime", "ConditionValue": 90}]}]}]}
]})";

/// The HUD and a level manager whose level 1 never passes.
class LevelWorld {
public:
    LevelWorld() {
        Log::SetEchoLevel(LogLevel::Error);
        EngineOptions options;
        options.assetRoots = {OT_SOURCE_ASSETS, OT_GENERATED_ASSETS};
        options.settingsFile = std::filesystem::path(OT_SOURCE_ASSETS) / "ProjectSettings.json";
        engine_ = std::make_unique<Engine>(options);
        RegisterGameTypes();
        GlobalConfig::Reset();
        Scene staging("bench", Scene::Kind::Storage);
        SceneLoader::LoadSceneText(kScene, "bench.json", staging);
        const std::vector<Transform*> roots = staging.roots();
        for (Transform* r : roots) engine_->scene().Adopt(r->gameObject());
        for (Transform* r : roots) engine_->WakeTree(r->gameObject());
        engine_->Step(30, kFrame);
    }
    ~LevelWorld() { GlobalConfig::Reset(); }
    Engine& engine() { return *engine_; }

private:
    std::unique_ptr<Engine> engine_;
};

void BM_CheckPassConditionWithPanel(benchmark::State& state) {
    LevelWorld world;
    LevelManager& levels = *LevelManager::Instance();
    std::size_t allocations = 0;
    std::size_t checks = 0;
    for (auto _ : state) {
        const std::size_t before = bench::Allocations();
        levels.AddKillCount(1);
        levels.CheckPassCondition();
        allocations += bench::Allocations() - before;
        ++checks;
    }
    state.counters["allocs/check"] = static_cast<double>(allocations) / static_cast<double>(checks);
}
BENCHMARK(BM_CheckPassConditionWithPanel)->Unit(benchmark::kMicrosecond);

void BM_FrameWhileTypingASubtitle(benchmark::State& state) {
    LevelWorld world;
    LevelManager& levels = *LevelManager::Instance();
    SubtitleManager& subtitles = *levels.subtitleMng.get();
    levels.EnterPlot(1);
    std::size_t allocations = 0;
    std::size_t frames = 0;
    for (auto _ : state) {
        if (subtitles.bComplete) {
            state.PauseTiming();
            subtitles.ShowContent();  // type the line again
            state.ResumeTiming();
        }
        const std::size_t before = bench::Allocations();
        world.engine().Step(1, kFrame);
        allocations += bench::Allocations() - before;
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["paused"] = Time::timeScale() == 0.0f ? 1.0 : 0.0;
}
BENCHMARK(BM_FrameWhileTypingASubtitle)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ot

BENCHMARK_MAIN();
