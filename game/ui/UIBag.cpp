/*
 * Keeps a row of item slots in step with the props the player carries and tracks the selected one.
 * InitBagData fills the slots from the player's PropComp; AddProp, RefreshCount and DropProp then
 * update single slots, found by prop type. Clicks, SelectSlot and CycleSlot go through
 * OnClickItem, which moves curSelected, while OnSelected passes a slot's type on to the HUD icon,
 * the prop in hand and the cooldown display. Player and HUD are looked up at each use, and steps
 * that need a missing one are skipped.
 */
#include "game/ui/UIBag.h"

#include "game/data/GameContext.h"
#include "game/data/PropCfg.h"
#include "game/props/BaseProp.h"
#include "game/props/BasePropData.h"
#include "game/props/RolePropComponent.h"
#include "game/roles/CDComponent.h"
#include "game/roles/Player.h"
#include "game/ui/UIBagItem.h"
#include "game/ui/UIMain.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/ui/Button.h"

namespace ot {

namespace {
Player* ThePlayer() {
    GameContext* game = GameContext::Current();
    return game != nullptr ? game->GetPlayer() : nullptr;
}
UIMain* TheHud() {
    GameContext* game = GameContext::Current();
    return game != nullptr ? game->Hud() : nullptr;
}
}  // namespace

void UIBag::Reflect(TypeBuilder<UIBag>& t) {
    t.Field("items", &UIBag::items);
}

// Nothing is selected before the bag is filled (done here rather than at start, so the player's
// start, which fills the bag, may run first).
void UIBag::Awake() {
    curSelected = nullptr;
}

void UIBag::InitBagData() {
    for (std::size_t i = 0; i < items.size(); ++i) {
        UIBagItem* item = items[i].get();
        if (item == nullptr) continue;
        // Listeners are attached on the first fill only; refilling the bag would otherwise make
        // one click run OnClickItem several times.
        if (!clickAttached_) {
            if (Button* b = item->GetComponent<Button>()) {
                Ref<UIBagItem> ref(item);
                b->AddClickListener([this, ref] {
                    if (UIBagItem* it = ref.get()) OnClickItem(*it);
                });
            }
        }
        item->SetIndex(static_cast<std::int32_t>(i));
        item->Hide();
    }
    clickAttached_ = true;
    Player* player = ThePlayer();
    if (player != nullptr && player->PropComp) {
        std::size_t slot = 0;
        // Null slots are stepped over: with slots A, null, B and two kinds of prop, the kinds land
        // in A and B. Kinds beyond the last slot are not shown.
        for (const auto& [type, data] : player->PropComp->AllProps()) {
            while (slot < items.size() && !items[slot]) ++slot;
            if (slot >= items.size()) break;
            items[slot++]->InitData(data);
        }
    }
    UIBagItem* first = items.empty() ? nullptr : items[0].get();
    if (first != nullptr && first->gameObject().activeSelf()) curSelected = first->Selected();
}

void UIBag::OnClickItem(UIBagItem& item) {
    if (UIBagItem* cur = curSelected.get()) cur->UnSelected();
    curSelected = item.Selected();
}

// Unlike OnClickItem, leaves the item selected if it already is, instead of unselecting it first.
void UIBag::Select(UIBagItem& item) {
    if (UIBagItem* cur = curSelected.get(); cur != nullptr && cur != &item) cur->UnSelected();
    curSelected = item.Selected();
}

void UIBag::OnSelected(UIBagItem& item) {
    curSelected = &item;
    const std::int32_t type = item.ShownType();
    if (UIMain* hud = TheHud()) hud->UpdateUseBtnIcon(type);
    Player* player = ThePlayer();
    BaseProp* prop = player != nullptr && player->PropComp ? player->PropComp->ChangeProp(type) : nullptr;
    // The icon has already changed by now; without a prop or its configuration, only the cooldown
    // display is left as it was.
    if (prop == nullptr || prop->Cfg == nullptr) return;
    UIMain* hud = TheHud();
    // Passing the prop's current cooldown state along with CDTime lets a prop that is still
    // cooling down show its own progress when switched to.
    if (CDComponent* cd = hud != nullptr ? hud->CDComp.get() : nullptr)
        cd->StartCounter(prop->Cfg->CDTime, prop->GetCooldownPrecent());
}

// A kind already shown only has its count refreshed; a new one takes the first slot without data,
// and if there is none, nothing is added. The selection moves only when the current slot is
// missing or has no data.
void UIBag::AddProp(BaseProp& prop) {
    const std::int32_t type = prop.Cfg != nullptr ? prop.Cfg->PropType : 0;
    if (UIBagItem* shown = GetPropItem(type)) {
        shown->RefreshCount();
    } else {
        for (const Ref<UIBagItem>& ref : items) {
            UIBagItem* item = ref.get();
            if (item == nullptr || item->HasData()) continue;
            // The slot shows the inventory's own record, so later pick-ups of the kind show up in it.
            Player* player = ThePlayer();
            std::shared_ptr<BasePropData> record;
            if (player != nullptr && player->PropComp) {
                if (auto* r = player->PropComp->AllProps().get(type)) record = *r;
            }
            item->InitData(record ? record : prop.GetData());
            break;
        }
    }
    const UIBagItem* cur = curSelected.get();
    if (cur != nullptr && cur->HasData()) return;
    if (UIBagItem* first = GetEnabledItem()) Select(*first);
}

void UIBag::RefreshCount(BaseProp& prop) {
    UIBagItem* item = GetPropItem(prop.Cfg != nullptr ? prop.Cfg->PropType : 0);
    if (item == nullptr) return;
    // The count is written to the record before the slot refreshes, so the slot does not redraw
    // from the old number.
    if (item->PropData()) item->PropData()->Count = prop.Count;
    item->RefreshCount();
    const UIBagItem* cur = curSelected.get();
    // The selected slot may have gone inactive, for instance once its last prop is used. Selection
    // then passes to the first slot with data, provided the player still carries a prop; otherwise
    // the selection, the use icon and the prop in hand are all cleared.
    if (cur != nullptr && cur->gameObject().activeSelf()) return;
    Player* player = ThePlayer();
    UIBagItem* first = GetEnabledItem();
    if (first != nullptr && player != nullptr && player->PropComp && player->PropComp->PropCount() >= 1) {
        Select(*first);
        return;
    }
    curSelected = nullptr;
    if (UIMain* hud = TheHud()) hud->UpdateUseBtnIcon(0);
    if (player != nullptr && player->PropComp) player->PropComp->ClearHandProp();
}

void UIBag::DropProp(std::int32_t propType) {
    if (UIBagItem* item = GetPropItem(propType)) item->Hide();
}

void UIBag::ClearCurSelected() {
    if (UIBagItem* cur = curSelected.get()) cur->UnSelected();
    curSelected = nullptr;
}

UIBagItem* UIBag::GetPropItem(std::int32_t propType) const {
    // Type 0 stands for no prop, as callers pass it when a prop has no configuration, so it
    // matches no slot.
    if (propType == 0) return nullptr;
    for (const Ref<UIBagItem>& ref : items) {
        UIBagItem* item = ref.get();
        if (item != nullptr && item->PropData() && item->ShownType() == propType) return item;
    }
    return nullptr;
}

UIBagItem* UIBag::GetEnabledItem() const {
    for (const Ref<UIBagItem>& ref : items) {
        if (UIBagItem* item = ref.get(); item != nullptr && item->HasData()) return item;
    }
    return nullptr;
}

// With no slots at all the bag counts as full.
bool UIBag::IsFull() const {
    for (const Ref<UIBagItem>& ref : items) {
        if (const UIBagItem* item = ref.get(); item == nullptr || !item->HasData()) return false;
    }
    return true;
}

namespace {
bool Shows(const UIBagItem* item) {
    return item != nullptr && item->HasData() && item->gameObject().activeSelf();
}
}  // namespace

bool UIBag::SelectSlot(std::size_t index) {
    UIBagItem* item = index < items.size() ? items[index].get() : nullptr;
    if (!Shows(item)) return false;
    OnClickItem(*item);
    return true;
}

// Only the sign of step matters; each call moves to the nearest showing slot in that direction,
// wrapping at the ends. It returns false when no other slot can be selected.
bool UIBag::CycleSlot(int step) {
    const std::size_t n = items.size();
    if (n == 0 || step == 0) return false;
    std::size_t from = n - 1;  // nothing selected: forward starts at the first slot
    if (step < 0) from = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // The null test matters when nothing is selected: a null slot would equal the null
        // selection and replace the starting point chosen above.
        if (items[i].get() != nullptr && items[i].get() == curSelected.get()) from = i;
    }
    for (std::size_t k = 1; k <= n; ++k) {
        // With four slots and from = 1, forward visits 2, 3, 0, 1 and backward 0, 3, 2, 1. Adding
        // n before subtracting keeps the unsigned value from wrapping below zero.
        const std::size_t i = step > 0 ? (from + k) % n : (from + n - k % n) % n;
        if (Shows(items[i].get())) {
            if (items[i].get() == curSelected.get()) return false;
            OnClickItem(*items[i].get());
            return true;
        }
    }
    return false;
}

}  // namespace ot
