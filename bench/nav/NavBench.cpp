// Navigation on a town-sized level (200 x 200 m with buildings): the bake, crowds of agents
// chasing a moving target (against a bare DetourCrowd on the same mesh in the same run), and every
// agent retargeting in one tick.
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "physics/TownScene.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/nav/CrowdSettings.h"
#include "platform/nav/NavConstants.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavTypes.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/PhysicsTypes.h"
#include "support/BareCrowd.h"

namespace ot::bench {
namespace {

using Clock = std::chrono::steady_clock;
// Each benchmark builds a NavWorld, which makes the engine, the town, a first bake and the agents
// in that order, then drives NavigationSystem by hand one tick at a time. Setting destinations
// comes before OnNavigation in a tick, so the tick works on the new target. Durations are taken
// with a steady clock and handed over as manual time, which keeps set-up and bookkeeping out of
// the results. Samples are collected in seconds and become milliseconds or microseconds only in
// the counters.
constexpr float kTick = 1.0f / 60.0f;

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// Takes the samples by value, so sorting leaves the caller's order alone. The 0.5 rounds to the
// nearest rank: with 1200 samples, p = 0.5 gives index 600 and p = 0.99 gives 1187. No samples
// give 0, and the min keeps the index inside the vector.
double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const std::size_t i = std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
    return v[i];
}

// The player: round a 40 x 40 m block along the street centre lines at 3 m/s.
Vec3 TargetAt(int tick) {
    // The target moves 0.05 m a tick, so a 160 m lap takes 3200 ticks. Tick 1000 is 50 m along:
    // leg 1 with f = 10, which is (20, 0, -10). The fmod keeps s below 160, so for ticks from 0 up
    // the default case is leg 3.
    const float s = std::fmod(3.0f * kTick * static_cast<float>(tick), 160.0f);
    const int leg = static_cast<int>(s / 40.0f);
    const float f = s - 40.0f * static_cast<float>(leg);
    switch (leg) {
        case 0:
            return {-20.0f + f, 0.0f, -20.0f};
        case 1:
            return {20.0f, 0.0f, -20.0f + f};
        case 2:
            return {20.0f - f, 0.0f, 20.0f};
        default:
            return {-20.0f, 0.0f, 20.0f - f};
    }
}

// A baked town with count agents on its streets. The agents vector holds plain pointers that this
// struct does not own, and starts has the matching position at the same index, for building a
// second crowd from the same places.
struct NavWorld {
    std::unique_ptr<Engine> engine;
    Town town;
    std::vector<NavMeshAgent*> agents;
    std::vector<Vec3> starts;

    explicit NavWorld(int count) {
        Log::SetEchoLevel(LogLevel::Silent);
        engine = std::make_unique<Engine>();
        RegisterPhysicsTypes();
        RegisterNavTypes();
        town = BuildTown();
        // Baked after the town is built and before agents are added, so they are created with a
        // mesh already there.
        NavigationSystem::Get().Bake();
        // A fixed seed, so repeated runs of the same build place the agents alike.
        std::uint32_t seed = 3;
        for (int i = 0; i < count; ++i) {
            // Several agents can draw the same street point; the shift of up to 2 m along x and z
            // keeps them from starting on one spot. The modulo needs at least one street point.
            const Vec3 p = town.streetPoints[NextRandom(seed) % town.streetPoints.size()] +
                           Vec3(RandomRange(seed, -2.0f, 2.0f), 0.0f, RandomRange(seed, -2.0f, 2.0f));
            GameObject& go = GameObject::Create("zombie");
            go.transform().SetPosition(p);
            auto& a = go.AddComponent<NavMeshAgent>();
            a.SetRadius(0.4f);
            a.SetHeight(1.8f);
            a.SetAcceleration(20.0f);
            a.SetSpeed(3.5f);
            agents.push_back(&a);
            // Read back from the transform rather than taken from p, so it is the position the
            // object has once its agent is set up.
            starts.push_back(go.transform().position());
        }
    }
    void Chase(const Vec3& target) {
        for (NavMeshAgent* a : agents) a->SetDestination(target);
    }
};

void BM_BakeTown(benchmark::State& state) {
    // No agents are needed. The constructor has already baked once, so the timed bakes all repeat
    // the work on an unchanged town.
    NavWorld world(0);
    NavigationSystem& nav = NavigationSystem::Get();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        nav.Bake();
        state.SetIterationTime(Seconds(t0, Clock::now()));
    }
    state.counters["tiles"] = nav.tileCount();
    state.counters["buildings"] = world.town.buildings;
}
BENCHMARK(BM_BakeTown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Agents chasing the moving target. Reported per navigation tick: our stage (planner, warps,
// crowd, writing transforms) and a bare dtCrowd::update of the same agents, medians and 99th
// percentiles, and the cost per agent.
void BM_CrowdChase(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    NavWorld world(count);
    NavigationSystem& nav = NavigationSystem::Get();
    nav::CrowdAgentShape shape;  // as NavWorld's agents
    // Only the acceleration is set; the other fields keep their defaults. A change to the agent
    // settings in NavWorld has to be matched here, or the two crowds are no longer comparable.
    shape.acceleration = 20.0f;
    // Uses the mesh that NavWorld baked, so it has to come after it.
    BareCrowd bare(nav.detourMesh(), world.starts, shape);
    constexpr int kWarmup = 600;  // ten seconds: everyone has a path and the chase is on
    constexpr int kMeasured = 1200;
    std::vector<double> ours;
    std::vector<double> bareTimes;
    std::vector<double> retarget;
    for (auto _ : state) {
        for (int tick = 0; tick < kWarmup + kMeasured; ++tick) {
            const Vec3 target = TargetAt(tick);
            // Five time stamps split the tick: t0 to t1 is setting destinations, t1 to t2 our
            // navigation stage, t3 to t4 the bare update. The bare crowd's own retargeting (t2 to
            // t3) and its Repack after t4 are in no figure.
            const auto t0 = Clock::now();
            world.Chase(target);
            const auto t1 = Clock::now();
            nav.OnNavigation(kTick);
            const auto t2 = Clock::now();
            bare.Chase(target);
            const auto t3 = Clock::now();
            bare.crowd->update(kTick, nullptr);
            const auto t4 = Clock::now();
            bare.Repack();
            // Warm-up ticks do the same work in both crowds, but their times are dropped.
            if (tick < kWarmup) continue;
            retarget.push_back(Seconds(t0, t1));
            ours.push_back(Seconds(t1, t2));
            bareTimes.push_back(Seconds(t3, t4));
        }
        // The time shown for the benchmark is thus the median tick, not the whole run. The sample
        // vectors are not cleared between iterations, which fits the single iteration registered
        // below.
        state.SetIterationTime(Percentile(ours, 0.5));
    }
    const double median = Percentile(ours, 0.5);
    state.counters["ours_median_ms"] = median * 1e3;
    state.counters["ours_p99_ms"] = Percentile(ours, 0.99) * 1e3;
    state.counters["bare_median_ms"] = Percentile(bareTimes, 0.5) * 1e3;
    state.counters["bare_p99_ms"] = Percentile(bareTimes, 0.99) * 1e3;
    state.counters["ratio_to_bare"] = median / Percentile(bareTimes, 0.5);
    // A median of 2 ms with 500 agents gives 4 us per agent.
    state.counters["us_per_agent"] = median * 1e6 / count;
    state.counters["setdest_median_ms"] = Percentile(retarget, 0.5) * 1e3;
}
BENCHMARK(BM_CrowdChase)->Arg(250)->Arg(500)->Arg(1000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// Every agent gets a destination across town in the same tick (the player teleported): that
// tick against a normal one, and ticks until every agent is on a valid path again.
void BM_RetargetAll(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    NavWorld world(count);
    NavigationSystem& nav = NavigationSystem::Get();
    std::vector<double> normal;
    double jumpTick = 0.0;
    // Stays -1 if the agents do not all have valid paths within the 600 checks below.
    int ticksToPaths = -1;
    for (auto _ : state) {
        int tick = 0;
        for (; tick < 600; ++tick) {
            const auto t0 = Clock::now();
            world.Chase(TargetAt(tick));
            nav.OnNavigation(kTick);
            // Only the last 120 of the 600 ticks count as normal, when the chase has been running
            // for eight seconds. Unlike in BM_CrowdChase, a sample covers setting destinations as
            // well as the navigation stage, the same span as the jump tick it is compared with.
            if (tick >= 480) normal.push_back(Seconds(t0, Clock::now()));
        }
        const Vec3 far(80.0f, 0.0f, 80.0f);
        const auto t0 = Clock::now();
        world.Chase(far);
        nav.OnNavigation(kTick);
        jumpTick = Seconds(t0, Clock::now());
        // The check comes before the next tick, so n = 1 means every path was valid straight after
        // the jump tick itself.
        for (int n = 1; n <= 600; ++n) {
            const bool all = std::all_of(world.agents.begin(), world.agents.end(),
                                         [](NavMeshAgent* a) { return a->hasPath() && !a->pathPending(); });
            if (all) {
                ticksToPaths = n;
                break;
            }
            // The same far point is set again every tick, as a chasing agent would do, so recovery
            // is measured under repeated requests.
            world.Chase(far);
            nav.OnNavigation(kTick);
        }
        state.SetIterationTime(jumpTick);
    }
    const double median = Percentile(normal, 0.5);
    state.counters["normal_median_ms"] = median * 1e3;
    state.counters["jump_tick_ms"] = jumpTick * 1e3;
    // Above 1 means the jump tick was dearer: 3 ms against a normal 2 ms gives 1.5.
    state.counters["jump_vs_normal"] = jumpTick / median;
    state.counters["ticks_to_valid_paths"] = ticksToPaths;
}
BENCHMARK(BM_RetargetAll)->Arg(500)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ot::bench

BENCHMARK_MAIN();
