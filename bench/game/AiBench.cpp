// AI on the shipped town: crowds of zombies from the role table running the shipped zombie tree
// (alert circles, chase, bite, roaming) around a standing player, one frame = every engine stage
// (trees, navigation, physics, animation). Reports the frame time, its share per zombie, and the
// heap allocations of a steady frame. The sound manager is there without its groan template: a
// groan's sound object is the sound module's cost, not the AI's.
#define OT_COUNT_ALLOCATIONS
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "game/ai/AIAgent.h"
#include "game/ai/AiTypes.h"
#include "game/data/GlobalConfig.h"
#include "game/flow/GameLogic.h"
#include "game/roles/Player.h"
#include "platform/bt/BehaviorTree.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/serialize/SceneLoader.h"
#include "support/AllocationCounter.h"
#include "support/TownControl.h"

namespace ot::bench {
namespace {

using Clock = std::chrono::steady_clock;
constexpr float kTick = 1.0f / 60.0f;

/// range(0) zombies; range(1) 1: a player stands among them (invincible, so bites cost no blood
/// effects and nobody dies), 0: nobody to find, they roam and widen their circles.
void BM_ZombieHorde(benchmark::State& state) {
    TownRun run(state);
    if (!run.ready) return;
    const RoleCfg* row = GlobalConfig::Instance().GetRoleCfg(2);
    if (row == nullptr) {
        state.SkipWithError("the town, the roles or the zombie tree did not load");
        return;
    }
    std::unique_ptr<Engine>& engine = run.engine;
    const std::shared_ptr<BehaviorTree>& tree = run.tree;
    Player* player = run.player;
    if (state.range(1) == 0) player->transform().SetPosition({0.0f, 0.0f, 200.0f});  // off the town, out of reach
    // Zombies on the open rows of areas 1 and 2 (the streets across the town), one every few
    // frames as spawners make them (so their groan timers do not all fall on one frame).
    const int count = static_cast<int>(state.range(0));
    const float rows[] = {-56, -40, -24, -4, 4};
    for (int i = 0; i < count; ++i) {
        AIAgent* z = Role::CreateRole<AIAgent>(*row, false);
        z->Camp = ECampType::Enemy;
        z->SetBehavior(tree);
        z->transform().SetPosition({-54.0f + static_cast<float>((i * 7) % 109), 0.0f, rows[i % 5]});
        z->SetActive(true);
        engine->Step(5);
    }
    engine->Step(120);  // trees running, paths planned
    std::vector<double> frames;
    frames.reserve(static_cast<std::size_t>(state.max_iterations));  // the timing list itself must not count
    const std::size_t before = Allocations();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        engine->Frame(kTick);
        frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    const double n = static_cast<double>(std::max<std::size_t>(frames.size(), 1));
    state.counters["allocs_per_frame"] = static_cast<double>(Allocations() - before) / n;
    state.counters["frame_ms_p50"] = Percentile(frames, 0.5);
    state.counters["frame_ms_p99"] = Percentile(frames, 0.99);
    state.counters["us_per_zombie"] = 1000.0 * Percentile(frames, 0.5) / static_cast<double>(count);
    engine->Shutdown();
    engine.reset();
    GlobalConfig::Reset();
    Prefs::Install(nullptr);
}
BENCHMARK(BM_ZombieHorde)
    ->ArgNames({"zombies", "player"})
    ->Args({20, 0})
    ->Args({100, 0})
    ->Args({20, 1})
    ->Args({100, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1200);

}  // namespace
}  // namespace ot::bench

BENCHMARK_MAIN();
