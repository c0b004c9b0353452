// Behaviour-tree ticks: 1,000 runners of a 12-node tree (a selector over sequences of conditions
// with lower-priority aborts, and a running action), one frame = one tick of every runner, and the
// heap allocations a steady tick makes (should be none).
#define OT_COUNT_ALLOCATIONS
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/bt/BehaviorTree.h"
#include "platform/bt/BehaviorTreeRunner.h"
#include "platform/bt/BtTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "support/AllocationCounter.h"

namespace ot {
namespace {

// Times whole engine frames in which a crowd of runners sits in the same long-running action of
// one tree. With these variables the flee and attack sequences fail at their first condition (80
// is not below 20, alert is false), and patrol passes its ammo check and stays in the Wait. The
// benchmark never changes the variables, so the branch taken stays the same and the frames are
// comparable.
constexpr const char* kTree = R"({
  "variables": [
    {"name": "health", "kind": "SharedFloat", "value": 80},
    {"name": "alert", "kind": "SharedBool", "value": false},
    {"name": "distance", "kind": "SharedFloat", "value": 12},
    {"name": "ammo", "kind": "SharedInt", "value": 3}
  ],
  "root": {"type": "Selector", "children": [
    {"type": "Sequence", "name": "flee", "abortType": "LowerPriority", "children": [
      {"type": "CompareSharedFloat", "variable": {"var": "health"}, "operation": "LessThan", "compareTo": 20},
      {"type": "CompareSharedBool", "variable": {"var": "alert"}, "compareTo": true},
      {"type": "Idle"}]},
    {"type": "Sequence", "name": "attack", "abortType": "LowerPriority", "children": [
      {"type": "CompareSharedBool", "variable": {"var": "alert"}, "compareTo": true},
      {"type": "CompareSharedFloat", "variable": {"var": "distance"}, "operation": "LessThan", "compareTo": 5},
      {"type": "Idle"}]},
    {"type": "Sequence", "name": "patrol", "children": [
      {"type": "CompareSharedInt", "variable": {"var": "ammo"}, "operation": "GreaterThan", "compareTo": 0},
      {"type": "Wait", "waitTime": 1000000}]}
  ]}})";

void BM_RunnerTicks(benchmark::State& state) {
    Log::SetEchoLevel(LogLevel::Warning);
    Engine engine;
    RegisterBtTypes();
    auto tree = BehaviorTree::LoadText(kTree, "bench.json");
    // One selector, three sequences and eight leaves make 12, so a node added to the text needs a
    // new number here. SkipWithError does not leave the function by itself, hence the return.
    if (!tree || tree->nodes.size() != 12) {
        state.SkipWithError("the bench tree did not load as 12 nodes");
        return;
    }
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        // The text is parsed once and the same tree pointer is handed to each runner.
        auto& r = GameObject::Create(std::string("npc").append(std::to_string(i))).AddComponent<BehaviorTreeRunner>();
        r.restartWhenComplete = true;
        r.SetTree(tree);
    }
    engine.Step(3);  // trees started, Waits running
    const std::size_t before = bench::Allocations();
    std::int64_t frames = 0;
    for (auto _ : state) {
        engine.Frame(1.0f / 60.0f);
        ++frames;
    }
    // Frame is timed and counted as a whole, so allocations outside the trees are included.
    // Divided by the runners, one allocation per frame of 1,000 runners reads as 0.001.
    const double perFrame =
        static_cast<double>(bench::Allocations() - before) / static_cast<double>(std::max<std::int64_t>(frames, 1));
    state.counters["allocs_per_tick"] = perFrame / count;
    // The rate is ticks per second, and inverting it gives seconds per tick, which the console
    // prints with a unit prefix. For example, 500 frames of 1,000 runners in 0.1 s are 5,000,000
    // ticks per second, shown as 200n.
    state.counters["ns_per_runner_tick"] =
        benchmark::Counter(static_cast<double>(count) * static_cast<double>(frames),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_RunnerTicks)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ot

BENCHMARK_MAIN();
