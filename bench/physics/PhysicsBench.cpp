// Physics step and query costs on a town-sized level: 500 kinematic capsules moved through their
// transforms plus 20 dynamic bodies per step, and 500 sphere overlaps plus 500 line casts.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "physics/TownScene.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace ot::bench {
namespace {

// World fills the town with kinematic walkers and falling crates, and both benchmarks start from
// one. The step benchmark moves the walkers through their transforms and then times the fixed step
// alone. The query benchmark leaves them standing at home and times overlaps and line casts
// against them and the town. The walkers and homes vectors run in parallel, so an index means the
// same walker in both, and the transform pointers are not owned here.
struct World {
    std::unique_ptr<Engine> engine;
    Town town;
    std::vector<Transform*> walkers;
    std::vector<Vec3> homes;

    explicit World(int walkerCount, int dynamics) {
        Log::SetEchoLevel(LogLevel::Silent);
        engine = std::make_unique<Engine>();
        RegisterPhysicsTypes();
        town = BuildTown();
        const int role = LayerMask::NameToLayer("Role");
        std::uint32_t seed = 11;
        for (int i = 0; i < walkerCount; ++i) {
            GameObject& go = GameObject::Create("walker");
            go.SetLayer(role);
            const Vec3 p = town.streetPoints[NextRandom(seed) % town.streetPoints.size()];
            go.transform().SetPosition(p);
            auto& c = go.AddComponent<CapsuleCollider>();
            c.SetRadius(0.4f);
            c.SetHeight(1.8f);
            // Half the height of 1.8, so the capsule's foot is at the transform's origin, on the
            // street point.
            c.SetCenter({0, 0.9f, 0});
            go.AddComponent<Rigidbody>().SetKinematic(true);
            walkers.push_back(&go.transform());
            homes.push_back(p);
        }
        for (int i = 0; i < dynamics; ++i) {
            GameObject& go = GameObject::Create("crate");
            const Vec3 p = town.streetPoints[NextRandom(seed) % town.streetPoints.size()];
            // Drop heights run from 1 to 5 m by i % 5, so crate 7 starts 3 m up. Even crates are
            // spheres and odd ones boxes, ten of each for 20.
            go.transform().SetPosition(p + Vec3(0, 1.0f + (i % 5), 0));
            if (i % 2 == 0) {
                go.AddComponent<SphereCollider>().SetRadius(0.3f);
            } else {
                go.AddComponent<BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
            }
            go.AddComponent<Rigidbody>();
        }
        // Called once all bodies exist; the query benchmark runs no step of its own after this.
        PhysicsWorld::Get().Sync();
    }

    // Each walker circles its home point, a step's worth per call.
    void Walk(int tick) {
        for (std::size_t i = 0; i < walkers.size(); ++i) {
            // A call turns a walker by 0.05 rad on a 2 m circle, about 0.1 m of travel. Adding i
            // gives walkers that share a home point different places on the circle.
            const float a = 0.05f * static_cast<float>(tick) + static_cast<float>(i);
            walkers[i]->SetPosition(homes[i] + Vec3(std::cos(a) * 2.0f, 0.0f, std::sin(a) * 2.0f));
        }
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    World w(static_cast<int>(state.range(0)), 20);
    PhysicsWorld& physics = PhysicsWorld::Get();
    int tick = 0;
    // 50 steps of 0.02 s are one second of simulation.
    for (int i = 0; i < 50; ++i) {  // let the crates fall and settle into motion
        w.Walk(tick++);
        physics.OnFixedStep(0.02f);
    }
    std::vector<double> times;
    for (auto _ : state) {
        // Moving the transforms is left out of the time. The tick runs on from the warm-up, so the
        // walkers do not jump back.
        w.Walk(tick++);
        const auto t0 = std::chrono::steady_clock::now();
        physics.OnFixedStep(0.02f);
        const auto t1 = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double>(t1 - t0).count());
        state.SetIterationTime(times.back());
    }
    // Sorted once after the loop, so indexes are ranks: with 500 samples the median is at 250 and
    // the 99th percentile at 495.
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times[times.size() / 2] * 1e3;
    state.counters["p99_ms"] = times[std::min(times.size() - 1, times.size() * 99 / 100)] * 1e3;
    state.counters["buildings"] = w.town.buildings;
}
BENCHMARK(BM_PhysicsStep)->Arg(500)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_OverlapsAndLinecasts(benchmark::State& state) {
    World w(500, 20);
    // The layer the walkers were put on, so the overlaps look for walkers and leave out crates,
    // which are given no layer here.
    const std::uint32_t roles = LayerMask::GetMask({"Role"});
    std::vector<Vec3> from;
    std::vector<Vec3> to;
    std::uint32_t seed = 5;
    // Start and end points are drawn before the timed loop, so random numbers cost it nothing. The
    // lines are level, 1 m above a street point and 5 to 20 m long.
    for (int i = 0; i < 500; ++i) {
        const Vec3 a = w.town.streetPoints[NextRandom(seed) % w.town.streetPoints.size()] + Vec3(0, 1, 0);
        const float ang = RandomRange(seed, 0.0f, 6.28f);
        from.push_back(a);
        to.push_back(a + Vec3(std::cos(ang), 0.0f, std::sin(ang)) * RandomRange(seed, 5.0f, 20.0f));
    }
    std::vector<Collider*> found;
    // One vector with room for 256 serves all overlaps, so growing it should not weigh on the
    // timing.
    found.reserve(256);
    RaycastHit hit;
    std::size_t hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < 500; ++i) {
            Physics::OverlapSphere(from[i], 3.0f, roles, found);
            hits += found.size();
            hits += Physics::Linecast(from[i], to[i], hit) ? 1 : 0;
        }
        // Keeps the count in use, so the compiler cannot drop the queries. One iteration is 1000
        // queries: 2 ms shown means 2 us each on average.
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_OverlapsAndLinecasts)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ot::bench

BENCHMARK_MAIN();
