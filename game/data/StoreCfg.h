#pragma once
// One row of the store table.

#include <cstdint>

namespace ot {

/// A store product: which prop, its price in gold and how many uses one purchase gives.
struct StoreCfg {
    std::int32_t ProductId = 0;
    std::int32_t PropId = 0;
    std::int32_t Price = 0;
    std::int32_t Count = 0;
};

}  // namespace ot
