#pragma once
// The inventory record of one prop kind held by a role (no scene object).

#include <cstdint>

namespace ot {

struct PropCfg;

/// Kind, count and last use time of a prop kind in an inventory or the bag view.
struct BasePropData {
    std::int32_t Id = 0;
    std::int32_t Count = 0;
    const PropCfg* Cfg = nullptr;
    float PreUseTime = 0.0f;
};

}  // namespace ot
