// Hordes on the shipped town: N zombies from the role table running the shipped zombie tree, whole
// engine frames without GL (trees, navigation, physics, animation), against a bare dtCrowd::update
// of the same agents on the same mesh and a bare Bullet step of as many kinematic capsules over
// the town's static colliders, all in the same loop. Two modes: "shipped" (the player among them,
// the shipped alert circles) and "hunting" (every alert circle covers the town, every zombie
// chases the invincible player). After the table, one line per case:
//   horde N=500 mode=hunting frame_median_ms=… frame_p99_ms=… per_zombie_us=… bare_crowd_ms=…
//   bare_physics_ms=… ratio_to_bare=…
// and then one `horde_state N=… mode=… digest=…` line per case: a digest of where the horde stands
// at the end, which a change that only makes the frame cheaper must leave as it was.
// OT_HORDE_FRAMES=n measures n frames; OT_HORDE_PERF_CTL/OT_HORDE_PERF_ACK and
// OT_HORDE_TRAP_ALLOCATIONS are for a profiler and a debugger (see below).
#define OT_COUNT_ALLOCATIONS
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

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
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/replay/StateChecksum.h"
#include "platform/serialize/SceneLoader.h"
#include "support/AllocationCounter.h"
#include "support/BareCrowd.h"
#include "support/TownControl.h"

namespace ot::bench {
namespace {

using Clock = std::chrono::steady_clock;
constexpr float kTick = 1.0f / 60.0f;
constexpr int kSpawnFrames = 60;         // every N is spawned over the same second
constexpr int kSettleFrames = 120;       // trees running, paths planned, the chase on
constexpr int kMeasuredFrames = 300;     // five seconds of play
constexpr float kHuntingRange = 400.0f;  // wider than the town from anywhere in it

double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// This thread's processor time in milliseconds: on a loaded machine it leaves out the time the
// thread waited for the core, which the wall clock counts.
double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// `perf record --control fifo:CTL,ACK -D -1` with OT_HORDE_PERF_CTL=CTL and OT_HORDE_PERF_ACK=ACK:
// the profiler records only the measured engine frames (not the loading, the spawning or the
// references), each command waiting for the profiler's answer.
class PerfWindow {
public:
    PerfWindow() {
        const char* ctl = std::getenv("OT_HORDE_PERF_CTL");
        const char* ack = std::getenv("OT_HORDE_PERF_ACK");
        if (ctl == nullptr || ack == nullptr) return;
        fd_ = open(ctl, O_WRONLY);
        ack_ = open(ack, O_RDONLY);
    }
    ~PerfWindow() {
        if (fd_ >= 0) close(fd_);
        if (ack_ >= 0) close(ack_);
    }
    PerfWindow(const PerfWindow&) = delete;
    PerfWindow& operator=(const PerfWindow&) = delete;
    void Enable() { Send("enable\n", 7); }
    void Disable() { Send("disable\n", 8); }

private:
    void Send(const char* text, std::size_t n) {
        if (fd_ < 0 || ack_ < 0) return;
        char answer[8];
        if (write(fd_, text, n) < 0 || read(ack_, answer, sizeof answer) <= 0) {
            close(fd_);
            fd_ = -1;
        }
    }
    int fd_ = -1;
    int ack_ = -1;
};

btVector3 ToBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}

// The town's static colliders and N kinematic capsules in a Bullet world of its own, stepped at
// the engine's fixed step with the capsules moved to where the zombies stand.
class BarePhysics {
public:
    BarePhysics(const std::vector<StaticGeometry>& statics, std::size_t capsules, float radius, float height) {
        for (const StaticGeometry& g : statics) {
            std::unique_ptr<btCollisionShape> shape;
            const ColliderShape& s = g.shape;
            switch (s.kind) {
                case ColliderShape::Kind::Box:
                    shape = std::make_unique<btBoxShape>(ToBt(s.halfExtents));
                    break;
                case ColliderShape::Kind::Sphere:
                    shape = std::make_unique<btSphereShape>(s.radius);
                    break;
                case ColliderShape::Kind::Capsule:
                    shape = std::make_unique<btCapsuleShape>(s.radius, 2.0f * s.halfSegment);
                    break;
            }
            auto object = std::make_unique<btCollisionObject>();
            object->setCollisionShape(shape.get());
            object->setWorldTransform(
                btTransform(btQuaternion(s.rotation.x, s.rotation.y, s.rotation.z, s.rotation.w), ToBt(s.center)));
            object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            world_.addCollisionObject(object.get());
            shapes_.push_back(std::move(shape));
            objects_.push_back(std::move(object));
        }
        capsule_ = std::make_unique<btCapsuleShape>(radius, std::max(0.0f, height - 2.0f * radius));
        for (std::size_t i = 0; i < capsules; ++i) {
            btRigidBody::btRigidBodyConstructionInfo ci(0.0f, nullptr, capsule_.get());
            auto body = std::make_unique<btRigidBody>(ci);
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            body->setActivationState(DISABLE_DEACTIVATION);
            world_.addRigidBody(body.get());
            bodies_.push_back(std::move(body));
        }
    }
    ~BarePhysics() {
        for (auto& b : bodies_) world_.removeRigidBody(b.get());
        for (auto& o : objects_) world_.removeCollisionObject(o.get());
    }
    BarePhysics(const BarePhysics&) = delete;
    BarePhysics& operator=(const BarePhysics&) = delete;

    /// One fixed step with capsule i standing at at[i].
    void Step(const std::vector<Vec3>& at, float dt) {
        for (std::size_t i = 0; i < bodies_.size() && i < at.size(); ++i) {
            bodies_[i]->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(at[i] + Vec3(0, 0.9f, 0))));
        }
        world_.stepSimulation(dt, 0, dt);
    }

private:
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
    std::unique_ptr<btCapsuleShape> capsule_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
};

// A digest of where every zombie and each of its parts stands after the run (world position and
// rotation, bit for bit), and the player's: two builds that play the same give the same digest.
void AddPose(StateHasher& hasher, const Transform& t) {
    const Vec3 p = t.position();
    const Quat q = t.rotation();
    for (int i = 0; i < 3; ++i) hasher.Add(p[i]);
    for (int i = 0; i < 4; ++i) hasher.Add(q[i]);  // in the order the quaternion stores them
    for (const Transform* c : t.children()) AddPose(hasher, *c);
}

struct HordeResult {
    int zombies = 0;
    bool hunting = false;
    double frameMedian = 0.0;
    double frameP99 = 0.0;
    double bareCrowd = 0.0;
    double barePhysics = 0.0;
    std::uint64_t digest = 0;
};

std::vector<HordeResult>& Results() {
    static std::vector<HordeResult> results;
    return results;
}

/// range(0) zombies; range(1) 0: shipped alert circles, 1: hunting.
void BM_Horde(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool hunting = state.range(1) != 0;
    TownRun run(state);
    if (!run.ready) return;
    const RoleCfg* zombie = GlobalConfig::Instance().GetRoleCfg(2);
    const RoleCfg* big = GlobalConfig::Instance().GetRoleCfg(4);
    if (zombie == nullptr || big == nullptr) {
        state.SkipWithError("the town, the roles or the zombie tree did not load");
        return;
    }
    std::unique_ptr<Engine>& engine = run.engine;
    const std::shared_ptr<BehaviorTree>& tree = run.tree;
    Player* player = run.player;

    // Zombies on the open rows of areas 1 and 2 (the streets across the town), every fifth a big
    // one, spawned over the same frames whatever their number.
    const float rows[] = {-56, -40, -24, -4, 4};
    std::vector<AIAgent*> zombies;
    zombies.reserve(static_cast<std::size_t>(count));
    for (int frame = 0; frame < kSpawnFrames; ++frame) {
        const int end = (frame + 1) * count / kSpawnFrames;
        for (int i = static_cast<int>(zombies.size()); i < end; ++i) {
            AIAgent* z = Role::CreateRole<AIAgent>(i % 5 == 4 ? *big : *zombie, false);
            z->Camp = ECampType::Enemy;
            if (hunting) z->DynamicAlertRange = kHuntingRange;
            z->SetBehavior(tree);
            const float x = -54.0f + static_cast<float>((i * 7) % 109) + 0.5f * static_cast<float>(i / 545);
            z->transform().SetPosition({x, 0.0f, rows[i % 5]});
            z->SetActive(true);
            zombies.push_back(z);
        }
        engine->Frame(kTick);
    }
    for (int frame = 0; frame < kSettleFrames; ++frame) engine->Frame(kTick);

    // The references, on the same mesh and the same static colliders, from where the zombies stand.
    std::vector<Vec3> at;
    at.reserve(zombies.size());
    for (AIAgent* z : zombies) at.push_back(z->transform().position());
    nav::CrowdAgentShape shape;
    if (const NavMeshAgent* agent = zombies.empty() ? nullptr : zombies[0]->GetComponent<NavMeshAgent>()) {
        shape.radius = agent->radius();
        shape.height = agent->height();
        shape.acceleration = agent->acceleration();
        shape.speed = agent->speed();
    }
    BareCrowd crowd(NavigationSystem::Get().detourMesh(), at, shape);
    std::vector<StaticGeometry> statics;
    Bounds everywhere;
    everywhere.min = Vec3(-1e5f);
    everywhere.max = Vec3(1e5f);
    PhysicsWorld::Get().CollectStaticGeometry(everywhere, ~0u, statics);
    BarePhysics physics(statics, zombies.size(), shape.radius, shape.height);

    const char* frameCount = std::getenv("OT_HORDE_FRAMES");
    const int measured = frameCount != nullptr ? std::clamp(std::atoi(frameCount), 1, 100000) : kMeasuredFrames;
    std::vector<double> frames;
    std::vector<double> crowdTimes;
    std::vector<double> physicsTimes;
    std::vector<double> frameCpu;
    frameCpu.reserve(static_cast<std::size_t>(measured));
    frames.reserve(static_cast<std::size_t>(measured));
    crowdTimes.reserve(static_cast<std::size_t>(measured));
    physicsTimes.reserve(static_cast<std::size_t>(measured));
    const float fixed = engine->clock().fixedDeltaTime;
    float accumulated = 0.0f;
    std::size_t allocations = 0;
    // OT_HORDE_TRAP_ALLOCATIONS=1: allocations inside measured engine frames call AllocationTrapped.
    const bool trap = std::getenv("OT_HORDE_TRAP_ALLOCATIONS") != nullptr;
    PerfWindow perf;
    for (auto _ : state) {
        for (int frame = 0; frame < measured; ++frame) {
            const std::size_t before = Allocations();
            const double cpu0 = ThreadCpuMs();
            perf.Enable();
            g_trapAllocations.store(trap, std::memory_order_relaxed);
            const auto t0 = Clock::now();
            engine->Frame(kTick);
            const auto t1 = Clock::now();
            g_trapAllocations.store(false, std::memory_order_relaxed);
            perf.Disable();
            frameCpu.push_back(ThreadCpuMs() - cpu0);
            allocations += Allocations() - before;
            const Vec3 target = player->transform().position();
            crowd.Chase(target);
            const auto t2 = Clock::now();
            crowd.crowd->update(kTick, nullptr);
            const auto t3 = Clock::now();
            crowd.Repack();
            for (std::size_t i = 0; i < zombies.size(); ++i) at[i] = zombies[i]->transform().position();
            // As many fixed steps as the engine's clock makes of this frame.
            const auto t4 = Clock::now();
            for (accumulated += kTick; accumulated >= fixed; accumulated -= fixed) physics.Step(at, fixed);
            const auto t5 = Clock::now();
            frames.push_back(Ms(t0, t1));
            crowdTimes.push_back(Ms(t2, t3));
            physicsTimes.push_back(Ms(t4, t5));
        }
        state.SetIterationTime(Percentile(frames, 0.5) / 1e3);
    }
    StateHasher digest;
    digest.Part("horde");
    for (AIAgent* z : zombies) AddPose(digest, z->transform());
    AddPose(digest, player->transform());
    HordeResult r;
    r.zombies = count;
    r.digest = digest.parts().front().hash;
    r.hunting = hunting;
    r.frameMedian = Percentile(frames, 0.5);
    r.frameP99 = Percentile(frames, 0.99);
    r.bareCrowd = Percentile(crowdTimes, 0.5);
    r.barePhysics = Percentile(physicsTimes, 0.5);
    Results().push_back(r);
    state.counters["frame_ms_p50"] = r.frameMedian;
    state.counters["frame_ms_p99"] = r.frameP99;
    state.counters["frame_cpu_ms_p50"] = Percentile(frameCpu, 0.5);
    state.counters["bare_crowd_ms"] = r.bareCrowd;
    state.counters["bare_physics_ms"] = r.barePhysics;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames.size());
    engine->Shutdown();
    engine.reset();
    GlobalConfig::Reset();
    Prefs::Install(nullptr);
}
BENCHMARK(BM_Horde)
    ->ArgNames({"zombies", "hunting"})
    ->ArgsProduct({{100, 250, 500, 1000}, {0, 1}})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ot::bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const ot::bench::HordeResult& r : ot::bench::Results()) {
        const double bare = r.bareCrowd + r.barePhysics;
        std::printf(
            "horde N=%d mode=%s frame_median_ms=%.2f frame_p99_ms=%.2f per_zombie_us=%.2f bare_crowd_ms=%.3f "
            "bare_physics_ms=%.3f ratio_to_bare=%.2f\n",
            r.zombies, r.hunting ? "hunting" : "shipped", r.frameMedian, r.frameP99,
            1000.0 * r.frameMedian / static_cast<double>(r.zombies), r.bareCrowd, r.barePhysics,
            bare > 0.0 ? r.frameMedian / bare : 0.0);
    }
    for (const ot::bench::HordeResult& r : ot::bench::Results()) {
        std::printf("horde_state N=%d mode=%s digest=%016llx\n", r.zombies, r.hunting ? "hunting" : "shipped",
                    static_cast<unsigned long long>(r.digest));
    }
    return 0;
}
