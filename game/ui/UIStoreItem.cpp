/*
 * Fills one store offer from its table row and carries out the purchase when its button is
 * pressed. Init must run first, because it stores the row and the owning store that OnClickBuy
 * works from. A purchase goes through the shared player record, and the owner then leads to the
 * top bar and bag that have to show the change.
 */
#include "game/ui/UIStoreItem.h"

#include <string>

#include "game/data/GlobalConfig.h"
#include "game/sound/SoundManager.h"
#include "game/ui/MsgBoxManager.h"
#include "game/ui/UIStore.h"
#include "game/ui/UIStoreBag.h"
#include "game/ui/UIStoreTopBar.h"
#include "platform/core/Log.h"
#include "platform/render/Sprite.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace ot {

namespace {
void RedMessage(const char* text) {
    if (MsgBoxManager* boxes = MsgBoxManager::Instance()) boxes->ShowRedMsg(text);
}
}  // namespace

void UIStoreItem::Reflect(TypeBuilder<UIStoreItem>& t) {
    t.Field("icon", &UIStoreItem::icon)
        .Field("count", &UIStoreItem::count)
        .Field("price", &UIStoreItem::price)
        .Field("btn", &UIStoreItem::btn)
        .Field("focusFrame", &UIStoreItem::focusFrame);
}

// The row is kept by address, so it must outlive this item.
void UIStoreItem::Init(UIStore& uiStore, const StoreCfg& storeCfg, std::shared_ptr<const Sprite> sprite) {
    store = &uiStore;
    cfg = &storeCfg;
    if (Image* i = icon.get()) i->SetOverrideSprite(std::move(sprite));
    if (Button* b = btn.get()) {
        // Clearing first keeps a second Init from stacking listeners, which would buy twice on one
        // click.
        b->RemoveAllClickListeners();
        b->AddClickListener([this] { OnClickBuy(); });
    }
    if (Text* p = price.get()) p->SetText(std::to_string(storeCfg.Price));
    if (Text* c = count.get()) c->SetText(std::to_string(storeCfg.Count));
}

void UIStoreItem::OnClickBuy() {
    if (SoundManager* sound = SoundManager::Instance()) sound->UIPlay("button");
    if (cfg == nullptr) return;
    PlayerData& saved = GlobalConfig::Instance().PlayerData;
    // Checked before BuyProp so that a refusal from BuyProp can be reported as a full bag. A price
    // of 30 passes with exactly 30 coins and is refused with 29.
    if (saved.Coin < cfg->Price) {
        Log::Debug("not enough coin");
        RedMessage(kNotEnoughCoin);
        return;
    }
    if (!saved.BuyProp(cfg->Price, std::make_shared<PropItemData>(cfg->PropId, cfg->Count))) {
        RedMessage(kBagFull);
        return;
    }
    UIStore* owner = store.get();
    // The purchase already stands at this point; without an owner only the redraw is skipped.
    if (owner == nullptr) return;
    if (UIStoreTopBar* bar = owner->TopBar.get()) bar->Refresh();
    if (UIStoreBag* bag = owner->UIBag.get()) bag->Refresh();
}

}  // namespace ot
