// Roles in numbers: a steady frame of many standing roles (animation state, animators, bodies),
// the nearest-role query the lightning prop and the AI ask, and a hit with its feedback.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#define OT_COUNT_ALLOCATIONS
#include "game/GameTypes.h"
#include "game/data/GlobalConfig.h"
#include "game/flow/GameLogic.h"
#include "game/roles/Role.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/serialize/SceneLoader.h"
#include "support/AllocationCounter.h"

namespace ot {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

constexpr const char* kScene = R"({"objects": [
    {"name": "GameLogic", "components": [{"type": "GameLogic", "EffectResMng": "Effects", "RoleRoot": "RoleRoot"},
                                         {"type": "PropManager", "PropRoot": "PropRoot"}]},
    {"name": "RoleRoot"}, {"name": "PropRoot"},
    {"name": "Effects", "components": [{"type": "EffectRes", "EffectList": [{"prefab": "Prefabs/Effects/Blood"}]}]},
    {"name": "SoundManager", "components": [{"type": "SoundManager", "beHitAudioPrefab": {"prefab": "Prefabs/Sound/be_hit"}}]},
    {"name": "Floor", "layer": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [80, 1, 80]}]}
]})";

/// A small game scene with `count` zombies standing on a grid two units apart, animation running.
class RoleWorld {
public:
    explicit RoleWorld(int count) {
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
        RoleCfg cfg = GlobalConfig::Instance().GetRoleCfg(2)->Clone();
        cfg.DefalutProp = 4;
        cfg.Blood = 1e9f;
        const int side = 30;
        for (int i = 0; i < count; ++i) {
            Role* role = Role::CreateRole<Role>(cfg, false);
            role->transform().SetPosition({2.0f * (i % side) - side, 0.0f, 2.0f * (i / side) - side});
            role->Camp = ECampType::Enemy;
            role->SetActive(false);  // animation on, no agent or tree: what a standing role costs
            roles.push_back(role);
        }
        engine_->Step(30, kFrame);
    }
    ~RoleWorld() { GlobalConfig::Reset(); }
    Engine& engine() { return *engine_; }

    std::vector<Role*> roles;

private:
    std::unique_ptr<Engine> engine_;
};

void BM_FrameWithStandingRoles(benchmark::State& state) {
    RoleWorld world(static_cast<int>(state.range(0)));
    std::size_t allocations = 0;
    std::size_t frames = 0;
    for (auto _ : state) {
        const std::size_t before = bench::Allocations();
        world.engine().Step(1, kFrame);
        allocations += bench::Allocations() - before;
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_FrameWithStandingRoles)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_GetNearestRole(benchmark::State& state) {
    RoleWorld world(200);
    Role& centre = *world.roles[95];
    const float radius = static_cast<float>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(centre.GetNearestRole(radius));
}
BENCHMARK(BM_GetNearestRole)->Arg(3)->Arg(10)->Unit(benchmark::kMicrosecond);

void BM_HitWithFeedback(benchmark::State& state) {
    RoleWorld world(200);
    PropCfg weapon;
    weapon.Damage = 1;
    std::size_t i = 0;
    for (auto _ : state) {
        world.roles[i % world.roles.size()]->BeHit(nullptr, weapon);
        if (++i % 50 == 0) {
            state.PauseTiming();
            world.engine().Step(1, kFrame);  // blood effects come and go
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_HitWithFeedback)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ot

BENCHMARK_MAIN();
