/*
 * Turns an inventory record's last use time into a cooldown fraction, gives new records their
 * entity id and table row, and condenses an inventory into the bag that is saved.
 */
#include "game/props/BasePropData.h"

#include "game/data/GameContext.h"
#include "game/data/GlobalConfig.h"
#include "game/props/PropManager.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace ot {

float CooldownFraction(float cdTime, float lastUseTime, float now) {
    const float elapsed = now - lastUseTime;
    // Testing for the end first returns exactly 1, which the equality test on readiness needs, and
    // avoids 0/0 for a zero cooldown with no time passed. A cooldown of 4 with 1 second elapsed
    // falls through to 0.25.
    if (cdTime <= elapsed) return 1.0f;
    return elapsed / cdTime;
}

BasePropData::BasePropData(std::int32_t propType, std::int32_t count) : Count(count) {
    GameContext* game = GameContext::Current();
    PropManager* pm = game != nullptr ? game->PropMng() : nullptr;
    // Without a current game or prop manager the id stays 0.
    Id = pm != nullptr ? pm->AutoPropEntityId() : 0;
    Cfg = GlobalConfig::Instance().GetPropCfg(propType);
}

BagMap BasePropData::ToBag(const InventoryMap& inventory) {
    BagMap bag;
    for (const auto& [type, data] : inventory) {
        if (!data || data->Cfg == nullptr) {
            Log::Warning("SaveBagProps: inventory entry ", type, " has no prop row; not saved");
            continue;
        }
        bag.set(data->Cfg->PropType, std::make_shared<PropItemData>(data->Cfg->PropType, data->Count));
    }
    return bag;
}

float BasePropData::GetCooldownPrecent() const {
    if (Cfg == nullptr) return 1.0f;
    return CooldownFraction(Cfg->CDTime, PreUseTime, Time::time());
}

}  // namespace ot
