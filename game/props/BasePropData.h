#pragma once
// The inventory record of one prop kind held by a role (no scene object).

#include <cstdint>

#include "game/data/PlayerData.h"

namespace ot {

struct PropCfg;

/// Kind, count and last use time of a prop kind in an inventory or the bag view.
struct BasePropData {
    std::int32_t Id = 0;
    std::int32_t Count = 0;
    const PropCfg* Cfg = nullptr;
    float PreUseTime = 0.0f;

    /// An empty record, filled by BaseProp::GetData.
    BasePropData() = default;
    /// A record of a prop type with a fresh entity id from the scene's prop manager; Cfg is null
    /// when the type has no table row.
    BasePropData(std::int32_t propType, std::int32_t count);

    /// 1 once the row's cooldown has passed since PreUseTime (exactly 1: ready), else the fraction.
    float GetCooldownPrecent() const;

    /// The saved bag of an inventory: each kind with its count; an entry without a prop row is
    /// left out with a warning.
    static BagMap ToBag(const InventoryMap& inventory);
};

/// The cooldown fraction rule shared by props and records.
float CooldownFraction(float cdTime, float lastUseTime, float now);

}  // namespace ot
