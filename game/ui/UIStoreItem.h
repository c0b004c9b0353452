#pragma once
// One offer of the store: icon, pieces per purchase, price and a buy button.

#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ot {

class Button;
class Image;
class Sprite;
class Text;
class UIStore;
struct StoreCfg;

/// Made from the store's offer template for each row of the store table.
class UIStoreItem : public Behaviour {
public:
    Ref<Image> icon;
    Ref<Text> count;
    Ref<Text> price;
    Ref<Button> btn;
    /// Shown while the offer has the keys' focus.
    Ref<GameObject> focusFrame;
    Ref<UIStore> store;
    /// The row offered (owned by the tables, which live as long as the process).
    const StoreCfg* cfg = nullptr;

    void Init(UIStore& uiStore, const StoreCfg& storeCfg, std::shared_ptr<const Sprite> sprite);
    /// The purchase: too little gold or a full bag shows a red message; otherwise the saved record
    /// pays and takes the pieces, and the top bar and the store bag are drawn again.
    void OnClickBuy();

    static void Reflect(TypeBuilder<UIStoreItem>& t);

    static constexpr const char* kNotEnoughCoin = "金币不足";
    static constexpr const char* kBagFull = "背包已满无法购买";
};

}  // namespace ot
