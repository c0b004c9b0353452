/*
 * Shows the saved coin count and passes a press of the close button on to the store. The text is a
 * snapshot taken in Start and on each Refresh, so code that changes the coins must call Refresh
 * afterwards, as a purchase does.
 */
#include "game/ui/UIStoreTopBar.h"

#include <string>

#include "game/data/GlobalConfig.h"
#include "game/ui/UIStore.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace ot {

void UIStoreTopBar::Reflect(TypeBuilder<UIStoreTopBar>& t) {
    t.Field("store", &UIStoreTopBar::store)
        .Field("coin", &UIStoreTopBar::coin)
        .Field("closeBtn", &UIStoreTopBar::closeBtn);
}

void UIStoreTopBar::Awake() {
    if (Button* b = closeBtn.get()) b->AddClickListener([this] { OnClickCloseStore(); });
}

void UIStoreTopBar::Start() {
    Refresh();
}

void UIStoreTopBar::Refresh() {
    if (Text* c = coin.get()) c->SetText(std::to_string(GlobalConfig::Instance().PlayerData.Coin));
}

void UIStoreTopBar::OnClickCloseStore() {
    if (UIStore* s = store.get()) s->Close();
}

}  // namespace ot
