#pragma once
// The in-game bag strip: the player's props with icon and count, one of them selected and held.

#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ot {

class BaseProp;
class UIBagItem;

/// Selecting a slot puts its prop in the player's hand; when the held prop runs out another slot
/// is selected by itself.
class UIBag : public Behaviour {
public:
    std::vector<Ref<UIBagItem>> items;
    Ref<UIBagItem> curSelected;

    void InitBagData();
    void OnSelected(UIBagItem& item);
    void AddProp(BaseProp& prop);
    void RefreshCount(BaseProp& prop);
    void DropProp(std::int32_t propType);
    void ClearCurSelected();
    bool IsFull() const;
    /// Selects slot `index` (from 0) as a click on it would; false when the slot shows nothing.
    bool SelectSlot(std::size_t index);
    /// Selects the next (`step` 1) or previous (-1) slot showing a prop, wrapping around.
    bool CycleSlot(int step);

    static void Reflect(TypeBuilder<UIBag>& t);

protected:
    void Awake() override;

private:
    void OnClickItem(UIBagItem& item);
    UIBagItem* GetPropItem(std::int32_t propType) const;
    UIBagItem* GetEnabledItem() const;
    void Select(UIBagItem& item);
    bool clickAttached_ = false;
};

}  // namespace ot
