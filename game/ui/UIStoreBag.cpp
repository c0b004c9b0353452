/*
 * Draws the saved bag into the store's slots and carries a click on a slot through to discarding
 * its prop. InitBagItems reads the player record and gives each filled slot a callback to
 * DropWarning, which opens a box whose OK button leads to DropProp. The record is the shared
 * state: drawing only reads it, and DropProp is the one step here that changes it.
 */
#include "game/ui/UIStoreBag.h"

#include <algorithm>

#include "game/data/GlobalConfig.h"
#include "game/sound/SoundManager.h"
#include "game/ui/MsgBoxManager.h"
#include "game/ui/UIBagItem.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

void UIStoreBag::Reflect(TypeBuilder<UIStoreBag>& t) {
    t.Field("Items", &UIStoreBag::Items);
}

// A negative BagCount is raised to zero before the unsigned cast, since -1 would otherwise turn
// into a huge number and unlock every slot. With 8 slots, BagCount 5 unlocks 5, 20 unlocks 8 and
// -1 unlocks none.
void UIStoreBag::InitBagItems() {
    const PlayerData& saved = GlobalConfig::Instance().PlayerData;
    // A tampered capacity never reaches past the slots there are.
    const std::size_t unlocked =
        std::min(Items.size(), static_cast<std::size_t>(std::max<std::int32_t>(saved.BagCount, 0)));
    // Hiding every unlocked slot first keeps a redraw from leaving a prop on show that has since
    // left the bag.
    for (std::size_t i = 0; i < unlocked; ++i) {
        if (UIBagItem* slot = Items[i].get()) {
            slot->Unlock();
            slot->Hide();
        }
    }
    if (!saved.BagProps) return;
    std::size_t i = 0;
    Ref<UIStoreBag> self = this;
    for (const auto& [type, entry] : *saved.BagProps) {
        (void)type;
        if (i >= unlocked) break;
        // The index moves on even for a null slot or entry, so entries A, null, C land in slots 0
        // and 2.
        UIBagItem* slot = Items[i++].get();
        if (slot == nullptr || !entry) continue;
        slot->InitData(*entry, [self](UIBagItem& clicked) {
            if (UIStoreBag* bag = self.get()) bag->DropWarning(clicked);
        });
    }
}

void UIStoreBag::Refresh() {
    InitBagItems();
}

void UIStoreBag::DropWarning(UIBagItem& item) {
    MsgBoxManager* boxes = MsgBoxManager::Instance();
    if (boxes == nullptr) return;
    MsgParam param;
    param.Title = kDropTitle;
    param.Content = kDropContent;
    Ref<UIStoreBag> self = this;
    Ref<UIBagItem> slot = &item;
    // The box outlives this call, so both references are looked up again when OK is pressed.
    param.OkCallback = [self, slot] {
        UIStoreBag* bag = self.get();
        UIBagItem* s = slot.get();
        if (bag != nullptr && s != nullptr) bag->DropProp(*s);
    };
    boxes->ShowMsgBox(EMsgBox::Ok, param);
}

// An empty slot returns before the sound. The bag is not redrawn here, so the other slots keep
// their places until the next Refresh.
void UIStoreBag::DropProp(UIBagItem& item) {
    if (!item.HasData()) return;
    PlayerData& saved = GlobalConfig::Instance().PlayerData;
    if (item.Cfg != nullptr && saved.HasProp(item.Cfg->PropType)) saved.DropProp(item.Cfg->PropType);
    item.Hide();
    if (SoundManager* sound = SoundManager::Instance()) sound->UIPlay("click");
}

}  // namespace ot
