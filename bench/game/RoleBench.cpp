// Roles in numbers: a steady frame of many standing roles (animation state, animators, bodies),
// the nearest-role query the lightning prop and the AI ask, and a hit with its feedback.
#define OT_COUNT_ALLOCATIONS
#include "support/GameBenchWorld.h"

#include <benchmark/benchmark.h>

#include <vector>

#include "game/GameTypes.h"
#include "game/data/GlobalConfig.h"
#include "game/flow/GameLogic.h"
#include "game/roles/Role.h"

namespace ot {
namespace {

using bench::kFrame;

/// A small game scene with `count` zombies standing on a grid two units apart, animation running.
class RoleWorld : public bench::GameBenchWorld {
public:
    explicit RoleWorld(int count) : GameBenchWorld(bench::CombatSceneText(80)) {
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
        engine().Step(30, kFrame);
    }

    std::vector<Role*> roles;
};

void BM_FrameWithStandingRoles(benchmark::State& state) {
    RoleWorld world(static_cast<int>(state.range(0)));
    bench::MeasureFrames(state, world.engine());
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
