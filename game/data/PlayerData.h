#pragma once
// The player's saved record: gold, the saved bag and its capacity. Every change is written back
// at once as one JSON document.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/OrderedMap.h"

namespace ot {

struct BasePropData;

/// One saved bag entry: a prop type and how many uses of it the player owns.
struct PropItemData {
    std::int32_t PropType;
    std::int32_t Count;
    PropItemData(std::int32_t propType, std::int32_t count) : PropType(propType), Count(count) {}
};

using BagMap = OrderedMap<std::int32_t, std::shared_ptr<PropItemData>>;
using InventoryMap = OrderedMap<std::int32_t, std::shared_ptr<BasePropData>>;

/// Gold and counts saturate at the 32-bit limits instead of overflowing.
class PlayerData {
public:
    /// Reserved; carried through loading and saving unchanged.
    std::optional<std::vector<std::int32_t>> UnlockProps;
    /// The saved bag keyed by prop type; null only in a record that was never loaded.
    std::optional<BagMap> BagProps;
    std::int32_t BagCount = 5;
    std::int32_t Coin = 5;

    /// Adds a positive amount and saves; zero or less changes nothing.
    void AddCoin(std::int32_t value);
    /// Pays `needCoin` for `item` when there is enough gold and room; saves on success.
    bool BuyProp(std::int32_t needCoin, std::shared_ptr<PropItemData> item);
    /// Removes a whole entry and saves; an absent type changes nothing.
    void DropProp(std::int32_t propType);
    bool HasProp(std::int32_t propId) const;
    PropItemData* GetBagProp(std::int32_t propId) const;
    bool IsBagFull() const;
    void ClearBagProps();
    /// Replaces the bag (the kinds and counts of an inventory: BasePropData::ToBag), then saves.
    void SaveBagProps(BagMap bag);

    /// The saved document, compact, members in field order, nulls written out.
    std::string ToJson() const;
    /// Reads a document; false with `error` set when it cannot be read (numbers outside the
    /// 32-bit range included). Members it lacks keep their defaults; unknown members are ignored.
    static bool FromJson(std::string_view text, PlayerData& out, std::string& error);

private:
    bool AddProp(std::shared_ptr<PropItemData> item);
    void Save() const;
};

/// Adds without leaving the 32-bit range.
std::int32_t SaturatingAdd(std::int32_t a, std::int64_t b);

}  // namespace ot
