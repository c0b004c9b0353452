// Weapons in numbers: a frame while the gatling fires from its pool (time and heap allocations),
// and a frame while the laser beam holds a target.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#define OT_COUNT_ALLOCATIONS
#include "game/GameTypes.h"
#include "game/data/GlobalConfig.h"
#include "game/flow/GameLogic.h"
#include "game/props/BaseProp.h"
#include "game/props/PropManager.h"
#include "game/props/RolePropComponent.h"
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
    {"name": "Floor", "layer": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [400, 1, 400]}]}
]})";

/// A small game scene with one armed gunner and, when asked, a target that cannot die ahead of him.
class Range {
public:
    Range(std::int32_t propType, bool target) {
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
        RoleCfg cfg = GlobalConfig::Instance().GetRoleCfg(3)->Clone();
        cfg.DefalutProp = propType;
        cfg.Blood = 1e30f;
        gunner = Role::CreateRole<Role>(cfg, false);
        gunner->Camp = ECampType::Member;
        if (target) {
            RoleCfg t = GlobalConfig::Instance().GetRoleCfg(4)->Clone();
            t.DefalutProp = 0;
            t.Blood = 1e30f;
            Role* zombie = Role::CreateRole<Role>(t, false);
            zombie->transform().SetPosition({0.3f, 0.0f, 8.0f});
        }
        engine_->Step(30, kFrame);
        gunner->UseProp();
        engine_->Step(120, kFrame);  // warm: every pooled bullet fired once, the sound pool settled
    }
    ~Range() { GlobalConfig::Reset(); }
    Engine& engine() { return *engine_; }
    Role* gunner = nullptr;

private:
    std::unique_ptr<Engine> engine_;
};

void RunFrames(benchmark::State& state, Range& range) {
    std::size_t allocations = 0;
    std::size_t frames = 0;
    for (auto _ : state) {
        const std::size_t before = bench::Allocations();
        range.engine().Step(1, kFrame);
        allocations += bench::Allocations() - before;
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}

void BM_FrameWhileTheGatlingFires(benchmark::State& state) {
    Range range(12, false);
    RunFrames(state, range);
}
BENCHMARK(BM_FrameWhileTheGatlingFires)->Unit(benchmark::kMicrosecond);

void BM_FrameWhileTheLaserHoldsATarget(benchmark::State& state) {
    Range range(9, true);
    RunFrames(state, range);
}
BENCHMARK(BM_FrameWhileTheLaserHoldsATarget)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ot

BENCHMARK_MAIN();
