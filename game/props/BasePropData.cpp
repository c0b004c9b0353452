#include "game/props/BasePropData.h"

#include "game/data/GlobalConfig.h"
#include "game/flow/GameLogic.h"
#include "game/props/PropManager.h"
#include "platform/core/Time.h"

namespace ot {

float CooldownFraction(float cdTime, float lastUseTime, float now) {
    const float elapsed = now - lastUseTime;
    if (cdTime <= elapsed) return 1.0f;
    return elapsed / cdTime;
}

BasePropData::BasePropData(std::int32_t propType, std::int32_t count) : Count(count) {
    GameLogic* logic = GameLogic::Instance();
    PropManager* pm = logic != nullptr ? logic->PropMng() : nullptr;
    Id = pm != nullptr ? pm->AutoPropEntityId() : 0;
    Cfg = GlobalConfig::Instance().GetPropCfg(propType);
}

float BasePropData::GetCooldownPrecent() const {
    if (Cfg == nullptr) return 1.0f;
    return CooldownFraction(Cfg->CDTime, PreUseTime, Time::time());
}

}  // namespace ot
