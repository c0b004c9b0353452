/*
 * Draws one bag slot: icon, count, lock mask and selection frame. It is filled either from a
 * shared inventory record, whose count RefreshCount reads again, or from a saved entry with a
 * click callback. The two fillings keep their state apart, in propData_ and Cfg. Init leaves the
 * slot hidden, a fill makes it active, and a record that has run out sends it back through Hide.
 */
#include "game/ui/UIBagItem.h"

#include "game/data/ExtentFunc.h"
#include "game/data/GlobalConfig.h"
#include "game/props/BasePropData.h"
#include "game/ui/UIBag.h"
#include "platform/render/Sprite.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace ot {

void UIBagItem::Reflect(TypeBuilder<UIBagItem>& t) {
    t.Field("propIcon", &UIBagItem::propIcon)
        .Field("count", &UIBagItem::count)
        .Field("lockMask", &UIBagItem::lockMask)
        .Field("selectedFrame", &UIBagItem::selectedFrame);
}

void UIBagItem::Awake() {
    uiBag = GetComponentInParent<UIBag>();
}

// The record wins over the saved entry when both are set.
std::int32_t UIBagItem::ShownType() const {
    if (propData_ && propData_->Cfg != nullptr) return propData_->Cfg->PropType;
    if (Cfg != nullptr) return Cfg->PropType;
    return 0;
}

// Activates the slot before looking up the row; without a record or a row it stops there and keeps
// the icon, count and record it had. The record is moved into the slot only after its type was
// read for the lookup.
void UIBagItem::InitData(std::shared_ptr<BasePropData> propData) {
    if (GameObject* lock = lockMask.get()) lock->SetActive(false);
    gameObject().SetActive(true);
    const PropCfg* row =
        propData && propData->Cfg != nullptr ? GlobalConfig::Instance().GetPropCfg(propData->Cfg->PropType) : nullptr;
    if (row == nullptr) return;
    propData_ = std::move(propData);
    if (Image* icon = propIcon.get()) icon->SetOverrideSprite(ExtentFunc::GetSprite(*row));
    if (Text* c = count.get()) c->SetText(std::to_string(propData_->Count));
}

void UIBagItem::InitData(const PropItemData& data, std::function<void(UIBagItem&)> callback) {
    gameObject().SetActive(true);
    if (const PropCfg* row = GlobalConfig::Instance().GetPropCfg(data.PropType)) {
        Cfg = row;
        if (Image* icon = propIcon.get()) icon->SetOverrideSprite(ExtentFunc::GetSprite(*row));
        if (Text* c = count.get()) c->SetText(std::to_string(data.Count));
    }
    // The first non-empty callback stays: later fills change icon and count but not who hears the
    // clicks. clickAttached_ keeps the listener single even when an empty callback lets this
    // branch run again.
    if (!dropCallback) {
        dropCallback = std::move(callback);
        if (!clickAttached_) {
            if (Button* b = GetComponent<Button>()) b->AddClickListener([this] { OnClick(); });
            clickAttached_ = true;
        }
    }
}

void UIBagItem::OnClick() {
    if (dropCallback) dropCallback(*this);
}

UIBagItem* UIBagItem::Selected() {
    if (GameObject* frame = selectedFrame.get()) frame->SetActive(true);
    if (UIBag* bag = uiBag.get()) bag->OnSelected(*this);
    return this;
}

void UIBagItem::UnSelected() {
    if (GameObject* frame = selectedFrame.get()) frame->SetActive(false);
}

void UIBagItem::RefreshCount() {
    if (!propData_) return;
    // An emptied slot is hidden and forgets its record, so it can be filled again and is never
    // chosen as "the first slot with data".
    if (propData_->Count == 0) {
        Hide();
        return;
    }
    if (Text* c = count.get()) c->SetText(std::to_string(propData_->Count));
}

void UIBagItem::Hide() {
    Clear();
    UnSelected();
    gameObject().SetActive(false);
}

void UIBagItem::Clear() {
    if (Image* icon = propIcon.get()) icon->SetOverrideSprite(nullptr);
    if (Text* c = count.get()) c->SetText("0");
    // Gives up the slot's share of the record. Cfg stays, so ShownType still answers from a saved
    // entry.
    propData_ = nullptr;
}

void UIBagItem::Unlock() {
    if (GameObject* lock = lockMask.get()) lock->SetActive(false);
}

void UIBagItem::Init(std::int32_t index) {
    index_ = index;
    Hide();
}

}  // namespace ot
