#pragma once
// The menu's store panel: the offers of the store table, the gold in a top bar and the saved bag.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ot {

class UIStoreBag;
class UIStoreTopBar;

/// The offers are built once per scene, when the panel first shows; the gold is refreshed every
/// time it shows. Purchases and discards act on the saved record, which writes itself at once.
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

    static void Reflect(TypeBuilder<UIStore>& t);

protected:
    void OnEnable() override;
    void Start() override;

private:
    void ClearStoreItems();
};

}  // namespace ot
