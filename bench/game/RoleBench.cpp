// Roles in numbers: a steady frame of many standing roles (animation state, animators, bodies),
// the nearest-role query the lightning prop and the AI ask, and a hit with its feedback.
#define OT_COUNT_ALLOCATIONS
#include "support/GameBenchWorld.h"

#include <benchmark/benchmark.h>

#include <vector>

#include "game/GameTypes.h"
#include "game/data/GlobalConfig.h"
#include "game/flow/GameLogic.h"
#include "game/fx/CombatFeedback.h"
#include "game/fx/HitFlash.h"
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

/// A frame of a fight's feedback once its pools are warm: five roles flash and bleed, two tracers,
/// a shuffle and a shake, with 200 roles standing; "allocs/frame" should be 0. (The rest of a hit,
/// its particle effect, sound and timer, is BM_HitWithFeedback's.)
void BM_FrameWithCombatFeedback(benchmark::State& state) {
    RoleWorld world(200);
    CombatFeedback& fx = GameObject::Create("Feedback").AddComponent<CombatFeedback>();
    std::size_t i = 0;
    const auto frame = [&] {
        for (int k = 0; k < 5; ++k) {
            Role& role = *world.roles[i++ % world.roles.size()];
            role.GetComponent<HitFlash>()->Flash();
            fx.OnRoleHit(role.transform().position(), false);
        }
        fx.OnShot({0, 1, 0}, {0, 0, 1});
        fx.OnShot({1, 1, 0}, {1, 0, 1});
        fx.OnStride(world.roles[i % world.roles.size()]->transform().position(), false);
        fx.AddShake(0.1f);
        world.engine().Step(1, kFrame);
    };
    for (int warm = 0; warm < 300; ++warm) frame();  // every mark, tracer and voice used once
    bench::MeasureAllocations(state, "allocs/frame", frame);
}
BENCHMARK(BM_FrameWithCombatFeedback)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ot

BENCHMARK_MAIN();
