#include "game/ui/UIStore.h"

#include <vector>

#include "game/data/ExtentFunc.h"
#include "game/data/GlobalConfig.h"
#include "game/sound/SoundManager.h"
#include "game/ui/UIStoreBag.h"
#include "game/ui/UIStoreItem.h"
#include "game/ui/UIStoreTopBar.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/ui/RectTransform.h"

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
}

void UIStore::Start() {
    InitStore();
    if (UIStoreBag* bag = UIBag.get()) bag->InitBagItems();
}

void UIStore::Close() {
    if (SoundManager* sound = SoundManager::Instance()) sound->UIPlay("button");
    gameObject().SetActive(false);
}

void UIStore::ClearStoreItems() {
    Transform* root = contRoot.get();
    if (root == nullptr) return;
    std::vector<GameObject*> doomed;
    for (Transform* child : root->children()) {
        if (child->gameObject().activeSelf()) doomed.push_back(&child->gameObject());
    }
    // Hidden now, so the list no longer shows or lays them out; gone at the end of the frame.
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) {
        (*it)->SetActive(false);
        Destroy(*it);
    }
}

void UIStore::InitStore() {
    ClearStoreItems();
    Transform* root = contRoot.get();
    GameObject* tmp = storeItemTmp.get();
    if (root == nullptr || tmp == nullptr) {
        Log::Error("the store has no offer list or offer template");
        return;
    }
    RectTransform* rootRect = RectTransform::Of(root->gameObject());
    if (rootRect != nullptr) rootRect->ForceUpdate();
    const float contentHeight = rootRect != nullptr ? rootRect->rect().height : 0.0f;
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
        item->Init(*this, row, prop != nullptr ? ExtentFunc::GetSprite(*prop) : nullptr);
        // As high as the content area, keeping the template's aspect ratio.
        if (RectTransform* r = RectTransform::Of(*copy)) {
            const Rect own = r->rect();
            if (own.width > 0.0f && own.height > 0.0f && contentHeight > 0.0f) {
                r->SetSize(Vec2(contentHeight / (own.height / own.width), contentHeight));
            }
        }
    }
    tmp->SetActive(false);
}

}  // namespace ot
