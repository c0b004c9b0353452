/*
 * Builds the store's offer list from the configuration table and lets keys or a controller work
 * the whole panel. OnEnable resets the focus on each showing, while Start fills the offers and the
 * bag. Each frame Navigate first applies the input to row_, offer_ and slot_, then MarkFocus draws
 * the result, so the marks match the state just reached. Confirm goes through the focused button's
 * own Click, so keys and pointer share the same listeners. The frame numbers of opening and
 * closing keep one key press from acting twice.
 */
#include "game/ui/UIStore.h"

#include <algorithm>
#include <vector>

#include "game/data/ExtentFunc.h"
#include "game/data/GlobalConfig.h"
#include "game/input/Actions.h"
#include "game/sound/SoundManager.h"
#include "game/ui/MsgBoxManager.h"
#include "game/ui/UIBagItem.h"
#include "game/ui/UIStoreBag.h"
#include "game/ui/UIStoreItem.h"
#include "game/ui/UIStoreTopBar.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace ot {

void UIStore::Reflect(TypeBuilder<UIStore>& t) {
    t.Field("TopBar", &UIStore::TopBar)
        .Field("UIBag", &UIStore::UIBag)
        .Field("contRoot", &UIStore::contRoot)
        .Field("storeItemTmp", &UIStore::storeItemTmp);
}

void UIStore::Show() {
    gameObject().SetActive(true);
}

void UIStore::OnEnable() {
    if (UIStoreTopBar* bar = TopBar.get()) bar->Refresh();
    // The key that opened the store is not also a purchase; the focus starts on the first offer.
    openedFrame_ = Time::frameCount();
    row_ = FocusRow::Offers;
    offer_ = 0;
    slot_ = 0;
}

void UIStore::Start() {
    InitStore();
    if (UIStoreBag* bag = UIBag.get()) bag->InitBagItems();
}

void UIStore::Close() {
    if (SoundManager* sound = SoundManager::Instance()) sound->UIPlay("button");
    // Closing an already hidden panel leaves the frame number alone, so closedThisFrame reports
    // only a real close.
    if (gameObject().activeSelf()) closedFrame_ = Time::frameCount();
    gameObject().SetActive(false);
}

bool UIStore::closedThisFrame() const {
    return closedFrame_ == Time::frameCount();
}

void UIStore::ClearStoreItems() {
    Transform* root = contRoot.get();
    if (root == nullptr) return;
    offers_.clear();
    // The children are collected first, so hiding and destroying them does not disturb the walk
    // over the list.
    std::vector<GameObject*> doomed;
    for (Transform* child : root->children()) {
        // Only active children are removed. The template lives under the same parent and survives
        // because it is inactive at this point.
        if (child->gameObject().activeSelf()) doomed.push_back(&child->gameObject());
    }
    // Hidden now, so the list no longer shows or lays them out; gone at the end of the frame.
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) {
        (*it)->SetActive(false);
        Destroy(*it);
    }
}

void UIStore::InitStore() {
    // Has to come before the template is activated below, or the template would be cleared along
    // with the old offers.
    ClearStoreItems();
    Transform* root = contRoot.get();
    GameObject* tmp = storeItemTmp.get();
    if (root == nullptr || tmp == nullptr) {
        Log::Error("the store has no offer list or offer template");
        return;
    }
    RectTransform* rootRect = RectTransform::Of(root->gameObject());
    // The layout is brought up to date first, because the height read next sets the size of every
    // offer.
    if (rootRect != nullptr) rootRect->ForceUpdate();
    const float contentHeight = rootRect != nullptr ? rootRect->rect().height : 0.0f;
    // Copies take over the active state, so the template is on while it is being copied and is
    // switched off again after the loop, also when the loop breaks early.
    tmp->SetActive(true);
    const GlobalConfig& config = GlobalConfig::Instance();
    for (const auto& [id, row] : config.StoreCfgDict) {
        (void)id;
        GameObject* copy = Instantiate(*tmp, root);
        UIStoreItem* item = copy != nullptr ? copy->GetComponent<UIStoreItem>() : nullptr;
        if (item == nullptr) {
            Log::Error("the store's offer template has no UIStoreItem");
            Destroy(copy);
            break;
        }
        const PropCfg* prop = config.GetPropCfg(row.PropId);
        // An offer whose prop is not in the configuration is still listed, with a null sprite.
        item->Init(*this, row, prop != nullptr ? ExtentFunc::GetSprite(*prop) : nullptr);
        offers_.emplace_back(item);
        // As high as the content area, keeping the template's aspect ratio.
        if (RectTransform* r = RectTransform::Of(*copy)) {
            const Rect own = r->rect();
            if (own.width > 0.0f && own.height > 0.0f && contentHeight > 0.0f) {
                // A 200 x 300 template in a content area 600 high gives 600 / (300 / 200) = 400
                // wide and 600 high. The check above keeps zero sizes out of the division.
                r->SetSize(Vec2(contentHeight / (own.height / own.width), contentHeight));
            }
        }
    }
    tmp->SetActive(false);
}

// Counts by the same test ShownSlot uses; the two must stay alike, or slot_ could point past the
// last slot that can be found.
std::size_t UIStore::ShownSlotCount() const {
    const UIStoreBag* bag = UIBag.get();
    if (bag == nullptr) return 0;
    std::size_t n = 0;
    for (const Ref<UIBagItem>& slot : bag->Items) {
        if (slot && slot->gameObject().activeSelf() && slot->HasData()) ++n;
    }
    return n;
}

UIBagItem* UIStore::ShownSlot(std::size_t i) const {
    const UIStoreBag* bag = UIBag.get();
    if (bag == nullptr) return nullptr;
    for (const Ref<UIBagItem>& slot : bag->Items) {
        if (!slot || !slot->gameObject().activeSelf() || !slot->HasData()) continue;
        // Only filled, visible slots count down i. If bag slots 0, 2 and 3 are filled, index 1
        // returns bag slot 2.
        if (i == 0) return slot.get();
        --i;
    }
    return nullptr;
}

// Null whenever the focus is on another row, which MarkFocus and ScrollToFocus rely on to leave
// the offers alone.
UIStoreItem* UIStore::FocusedOffer() const {
    return row_ == FocusRow::Offers && offer_ < offers_.size() ? offers_[offer_].get() : nullptr;
}

Button* UIStore::FocusedButton() const {
    switch (row_) {
        case FocusRow::Close:
            return TopBar ? TopBar->closeBtn.get() : nullptr;
        case FocusRow::Offers: {
            const UIStoreItem* offer = FocusedOffer();
            return offer != nullptr ? offer->btn.get() : nullptr;
        }
        case FocusRow::Bag: {
            UIBagItem* slot = ShownSlot(slot_);
            return slot != nullptr ? slot->GetComponent<Button>() : nullptr;
        }
    }
    return nullptr;
}

void UIStore::Update() {
    Navigate();
    const InputDevice device = Actions::lastDevice();
    // After Close the panel is inactive, so this same call also clears the marks. With any other
    // device used last, nothing is marked.
    MarkFocus(gameObject().activeSelf() && (device == InputDevice::Keyboard || device == InputDevice::Gamepad));
}

void UIStore::Navigate() {
    // Skips the opening frame, so the Confirm that opened the store does not also buy the first
    // offer.
    if (openedFrame_ == Time::frameCount() || !gameObject().activeSelf()) return;
    // The discard question reads the keys itself, also the one that answers it.
    if (const MsgBoxManager* boxes = MsgBoxManager::Instance();
        boxes != nullptr && (boxes->IsShowing() || boxes->AnsweredThisFrame()))
        return;
    if (Actions::Pressed(GameAction::Back)) {
        Close();
        return;
    }
    // A slot discarded or an offer gone: the focus stays on the row's last one.
    const std::size_t slots = ShownSlotCount();
    // The indices are pulled back before use: with slot_ at 2 and one of three slots discarded,
    // slot_ becomes 1. The empty case is handled apart because size - 1 would wrap.
    offer_ = offers_.empty() ? 0 : std::min(offer_, offers_.size() - 1);
    slot_ = slots == 0 ? 0 : std::min(slot_, slots - 1);
    // The order must follow the FocusRow values, which are used as indices. The close button's row
    // is always available, so a search upwards from a lower row finds a target.
    const bool hasRow[] = {true, !offers_.empty(), slots > 0};  // by FocusRow
    // To the next row up (-1) or down (1) that has something to focus, if there is one.
    auto toRow = [&](int by) {
        // Empty rows are skipped: with no offers, Up from the bag lands on the close button. If
        // nothing is found, row_ stays as it is.
        for (int r = static_cast<int>(row_) + by; r >= 0 && r <= static_cast<int>(FocusRow::Bag); r += by) {
            if (hasRow[r]) {
                row_ = static_cast<FocusRow>(r);
                return;
            }
        }
    };
    if (!hasRow[static_cast<int>(row_)]) toRow(-1);  // the bag emptied under the focus
    const bool up = Actions::Pressed(GameAction::Up);
    const bool down = Actions::Pressed(GameAction::Down);
    if (up) toRow(-1);
    if (down) toRow(1);
    // Chosen after the row change, so Left and Right act on the new row. The close row has a
    // single button and therefore no index to move.
    std::size_t* along = row_ == FocusRow::Offers ? &offer_ : row_ == FocusRow::Bag ? &slot_ : nullptr;
    const std::size_t length = row_ == FocusRow::Offers ? offers_.size() : slots;
    // Both directions are tested before either is applied, so Left and Right together cancel out.
    // The bounds stop the focus at the ends of the row instead of going round.
    const bool left = along != nullptr && Actions::Pressed(GameAction::Left) && *along > 0;
    const bool right = along != nullptr && Actions::Pressed(GameAction::Right) && *along + 1 < length;
    if (left) --*along;
    if (right) ++*along;
    const bool moved = up || down || left || right;
    if (moved) ScrollToFocus();
    // Handled last, so the press goes to the button focused after this frame's moves; a button
    // that is not interactable ignores it.
    if (Actions::Pressed(GameAction::Confirm)) {
        if (Button* b = FocusedButton(); b != nullptr && b->interactable()) b->Click();
    }
}

void UIStore::MarkFocus(bool shown) {
    focusShown_ = shown;
    const UIStoreItem* focusedOffer = shown ? FocusedOffer() : nullptr;
    for (const Ref<UIStoreItem>& offer : offers_) {
        // With no focused offer the comparison is against null, which no live offer equals, so
        // every frame is switched off.
        if (GameObject* frame = offer ? offer->focusFrame.get() : nullptr)
            frame->SetActive(offer.get() == focusedOffer);
    }
    const UIBagItem* focusedSlot = shown && row_ == FocusRow::Bag ? ShownSlot(slot_) : nullptr;
    if (const UIStoreBag* bag = UIBag.get()) {
        for (const Ref<UIBagItem>& slot : bag->Items) {
            if (GameObject* frame = slot ? slot->selectedFrame.get() : nullptr) {
                frame->SetActive(slot.get() == focusedSlot);
            }
        }
    }
    if (Button* close = TopBar ? TopBar->closeBtn.get() : nullptr) {
        // The scale is set on each call, so the button shrinks back as soon as the focus leaves
        // it.
        close->transform().SetLocalScale(Vec3(shown && row_ == FocusRow::Close ? 1.08f : 1.0f));
    }
}

void UIStore::ScrollToFocus() {
    const UIStoreItem* offer = FocusedOffer();
    Transform* root = contRoot.get();
    ScrollRect* scroll = root != nullptr ? root->gameObject().GetComponentInParent<ScrollRect>() : nullptr;
    const RectTransform* item = offer != nullptr ? RectTransform::Of(offer->gameObject()) : nullptr;
    const RectTransform* view = scroll != nullptr ? scroll->viewportRect() : nullptr;
    // Also ends here when the focus is on the close button or the bag, since there is no focused
    // offer then.
    if (item == nullptr || view == nullptr) return;
    const Rect box = item->worldRect();
    const Rect area = view->worldRect();
    if (box.min().x < area.min().x) {
        // The shift is just the part that sticks out: an offer starting at x = 40 in a view
        // starting at 100 asks for 60, and one ending at 900 in a view ending at 800 asks for
        // -100. The left edge is checked first and wins if both stick out.
        scroll->ScrollBy({area.min().x - box.min().x, 0.0f});
    } else if (box.max().x > area.max().x) {
        scroll->ScrollBy({area.max().x - box.max().x, 0.0f});
    }
}

}  // namespace ot
