#pragma once
// A role's prop inventory: one record per prop kind, and the one prop object held in hand.

#include <cstdint>
#include <memory>
#include <vector>

#include "game/data/PlayerData.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace ot {

class BaseProp;
class Combatant;
class Transform;
struct BasePropData;

/// Holds at most one record per kind (key = the record's prop type). Only the hand prop exists as
/// a scene object; changing it makes a fresh object and destroys the old one.
class RolePropComponent {
public:
    /// How many kinds a pick-up may fill the inventory to.
    static constexpr std::size_t kCapacity = 5;

    explicit RolePropComponent(Combatant* role);

    BaseProp* CurHandProp() const { return curHandProp_.get(); }
    InventoryMap& AllProps() { return propDataDict_; }
    const InventoryMap& AllProps() const { return propDataDict_; }
    Vec3 GetHandPoint() const;
    Vec3 GetHandForward() const;
    void ClearEmptyProp();
    BaseProp* DropProp(bool bPlayer);
    std::int32_t PropCount() const { return static_cast<std::int32_t>(propDataDict_.size()); }
    bool IsFull(std::int32_t propType) const;
    void TakeProp(BaseProp* prop, bool bPlayer);
    std::vector<std::shared_ptr<BasePropData>> GetCanUseProps() const;
    BaseProp* ChangeProp(std::int32_t propType);
    void ClearHandProp();
    float GetCooldownPrecent() const;
    void UpdatePropCount(BaseProp& prop);

    Ref<Combatant> owner;
    Ref<Transform> handPoint;
    Ref<Transform> handPointForward;

private:
    void AttachPropToHand(BaseProp& prop);

    Ref<BaseProp> curHandProp_;
    InventoryMap propDataDict_;
};

}  // namespace ot
