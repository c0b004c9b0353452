// Weapons in numbers: a frame while the gatling fires from its pool (time and heap allocations),
// and a frame while the laser beam holds a target.
#define OT_COUNT_ALLOCATIONS
#include "support/GameBenchWorld.h"

#include <benchmark/benchmark.h>

#include <cstdint>

#include "game/GameTypes.h"
#include "game/data/GlobalConfig.h"
#include "game/flow/GameLogic.h"
#include "game/props/BaseProp.h"
#include "game/props/PropManager.h"
#include "game/props/RolePropComponent.h"
#include "game/roles/Role.h"

namespace ot {
namespace {

using bench::kFrame;

/// A small game scene with one armed gunner and, when asked, a target that cannot die ahead of him.
class Range : public bench::GameBenchWorld {
public:
    Range(std::int32_t propType, bool target) : GameBenchWorld(bench::CombatSceneText(400)) {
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
        engine().Step(30, kFrame);
        gunner->UseProp();
        engine().Step(120, kFrame);  // warm: every pooled bullet fired once, the sound pool settled
    }

    Role* gunner = nullptr;
};

void BM_FrameWhileTheGatlingFires(benchmark::State& state) {
    Range range(12, false);
    bench::MeasureFrames(state, range.engine());
}
BENCHMARK(BM_FrameWhileTheGatlingFires)->Unit(benchmark::kMicrosecond);

void BM_FrameWhileTheLaserHoldsATarget(benchmark::State& state) {
    Range range(9, true);
    bench::MeasureFrames(state, range.engine());
}
BENCHMARK(BM_FrameWhileTheLaserHoldsATarget)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ot

BENCHMARK_MAIN();
