#pragma once
// One possible drop of a dead enemy, and the record that groups a role type's drops.

#include <cstdint>
#include <vector>

namespace ot {

/// A prop type and the bounds of its dropped use count (MinCount included, MaxCount excluded).
struct DropPropItem {
    std::int32_t PropType = 0;
    std::int32_t MinCount = 0;
    std::int32_t MaxCount = 0;
    DropPropItem() = default;
    DropPropItem(std::int32_t pType, std::int32_t minCount, std::int32_t maxCount)
        : PropType(pType), MinCount(minCount), MaxCount(maxCount) {}
};

/// A role type's drop list as a record (the tables hold these lists in a map instead).
struct DropPropMap {
    std::int32_t RoleType = 0;
    std::vector<DropPropItem> DropProps;
};

}  // namespace ot
