// Levels in numbers: the once-a-second check of a level's pass conditions with the mission
// panel's refresh, and a frame while a plot's line is being typed.
#define OT_COUNT_ALLOCATIONS
#include "support/GameBenchWorld.h"

#include <benchmark/benchmark.h>

#include "game/ai/SubtitleManager.h"
#include "game/flow/LevelManager.h"
#include "platform/core/Time.h"

namespace ot {
namespace {

using bench::kFrame;

// Two benchmarks share this small scene, which LevelWorld loads and runs for 30 frames before
// either body starts. Both reach the level manager through Instance() without a null check, so the
// scene has to hold that component. One calls the pass check directly, with no frames between; the
// other enters a plot and measures whole engine frames. Objects are named by path, such as
// Canvas/HUD/Subtitle, so a rename here must be carried into those strings.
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
class LevelWorld : public bench::GameBenchWorld {
public:
    LevelWorld() : GameBenchWorld(kScene) { engine().Step(30, kFrame); }
};

void BM_CheckPassConditionWithPanel(benchmark::State& state) {
    LevelWorld world;
    LevelManager& levels = *LevelManager::Instance();
    bench::MeasureAllocations(state, "allocs/check", [&levels] {
        // One more kill goes in before each check, so a check does not just repeat the last one on
        // unchanged input.
        levels.AddKillCount(1);
        levels.CheckPassCondition();
    });
}
BENCHMARK(BM_CheckPassConditionWithPanel)->Unit(benchmark::kMicrosecond);

void BM_FrameWhileTypingASubtitle(benchmark::State& state) {
    LevelWorld world;
    LevelManager& levels = *LevelManager::Instance();
    SubtitleManager& subtitles = *levels.subtitleMng.get();
    levels.EnterPlot(1);
    bench::MeasureFrames(state, world.engine(), [&state, &subtitles] {
        if (subtitles.bComplete) {
            // Restarting the line stays off the clock. Without the restart, frames after the line
            // completes would be measured with nothing being typed.
            state.PauseTiming();
            subtitles.ShowContent();  // type the line again
            state.ResumeTiming();
        }
    });
    // 1 if the time scale is exactly 0 after the last frame, otherwise 0.
    state.counters["paused"] = Time::timeScale() == 0.0f ? 1.0 : 0.0;
}
BENCHMARK(BM_FrameWhileTypingASubtitle)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ot

BENCHMARK_MAIN();
