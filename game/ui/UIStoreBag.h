#pragma once
// The store's view of the saved bag: a row of slots in store mode, each discarding its prop after
// a confirmation box.

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ot {

class UIBagItem;

/// The first BagCount slots are unlocked when the bag is drawn; slots beyond keep the lock
/// overlay the layout gives them.
class UIStoreBag : public Behaviour {
public:
    std::vector<Ref<UIBagItem>> Items;

    /// Draws the saved bag: slot i shows the i-th entry, in the bag's order.
    void InitBagItems();
    /// Draws it again after a purchase, exactly as InitBagItems does.
    void Refresh();
    /// The click callback of every slot: asks "是否丢弃该道具" before discarding.
    void DropWarning(UIBagItem& item);
    /// Removes the slot's prop type from the saved bag, hides the slot and plays "click".
    void DropProp(UIBagItem& item);

    static void Reflect(TypeBuilder<UIStoreBag>& t);

    static constexpr const char* kDropTitle = "提  示";
    static constexpr const char* kDropContent = "是否丢弃该道具";
};

}  // namespace ot
