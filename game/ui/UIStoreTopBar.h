#pragma once
// The store's top bar: the player's gold and the close button.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ot {

class Button;
class Text;
class UIStore;

/// Shows the gold of the saved record when it starts and on every Refresh.
class UIStoreTopBar : public Behaviour {
public:
    Ref<UIStore> store;
    Ref<Text> coin;
    /// Bound to OnClickCloseStore.
    Ref<Button> closeBtn;

    void Refresh();
    void OnClickCloseStore();

    static void Reflect(TypeBuilder<UIStoreTopBar>& t);

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace ot
