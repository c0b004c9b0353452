#pragma once
// The menu's store panel: the offers of the store table, the gold in a top bar and the saved bag.

#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ot {

class Button;
class UIBagItem;
class UIStoreBag;
class UIStoreItem;
class UIStoreTopBar;

/// The offers are built once per scene, when the panel first shows; the gold is refreshed every
/// time it shows. Purchases and discards act on the saved record, which writes itself at once.
/// Keys and controllers: three rows (the close button, the offers, the bag's filled slots);
/// Left / Right move along a row, Up / Down between rows, Confirm presses the focused button and
/// Back closes. The focus is marked (an offer's or a slot's frame, the close button grown) while a
/// keyboard or controller was used last.
class UIStore : public Behaviour {
public:
    Ref<UIStoreTopBar> TopBar;
    Ref<UIStoreBag> UIBag;
    /// Parent of the offers (the scrolling content area).
    Ref<Transform> contRoot;
    /// The offer template: an inactive child of contRoot carrying a UIStoreItem.
    Ref<GameObject> storeItemTmp;

    /// Opens the panel (the menu's store button).
    void Show();
    /// Builds the offer list from the store table, in its order.
    void InitStore();
    /// Plays "button" and closes the panel.
    void Close();
    /// Closed during this frame: the key that closed it is not also the menu's.
    bool closedThisFrame() const;

    enum class FocusRow : std::uint8_t { Close, Offers, Bag };
    FocusRow focusRow() const { return row_; }
    /// The button Confirm presses (null when its row is empty).
    Button* FocusedButton() const;
    /// The focus is drawn (a keyboard or controller was used last).
    bool focusShown() const { return focusShown_; }

    static void Reflect(TypeBuilder<UIStore>& t);

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    void ClearStoreItems();
    void Navigate();
    /// Marks the focus, or nothing when `shown` is false.
    void MarkFocus(bool shown);
    /// Scrolls the offer list so the focused offer is wholly in view.
    void ScrollToFocus();
    std::size_t ShownSlotCount() const;
    /// The i-th filled slot of the bag, in order.
    UIBagItem* ShownSlot(std::size_t i) const;
    UIStoreItem* FocusedOffer() const;

    std::vector<Ref<UIStoreItem>> offers_;
    FocusRow row_ = FocusRow::Offers;
    std::size_t offer_ = 0;
    std::size_t slot_ = 0;
    bool focusShown_ = false;
    std::uint64_t openedFrame_ = ~std::uint64_t{0};
    std::uint64_t closedFrame_ = ~std::uint64_t{0};
};

}  // namespace ot
