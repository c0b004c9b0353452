#pragma once
// One slot of the bag strip (in the game) or of the store's bag view.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ot {

class Image;
class Text;
class UIBag;
struct BasePropData;
struct PropCfg;
struct PropItemData;

/// In game, a slot shows an inventory record (PropData); in the store, a saved bag entry (Cfg)
/// and reports clicks to its callback. A hidden slot is inactive.
class UIBagItem : public Behaviour {
public:
    Ref<Image> propIcon;
    Ref<Text> count;
    Ref<GameObject> lockMask;
    Ref<GameObject> selectedFrame;
    const PropCfg* Cfg = nullptr;
    Ref<UIBag> uiBag;
    std::function<void(UIBagItem&)> dropCallback;

    std::int32_t Index() const { return index_; }
    const std::shared_ptr<BasePropData>& PropData() const { return propData_; }
    bool HasData() const { return propData_ != nullptr || Cfg != nullptr; }
    /// The prop type the slot shows, 0 for none.
    std::int32_t ShownType() const;

    void InitData(std::shared_ptr<BasePropData> propData);
    void InitData(const PropItemData& data, std::function<void(UIBagItem&)> callback);
    void OnClick();
    UIBagItem* Selected();
    void UnSelected();
    void RefreshCount();
    void Hide();
    void Clear();
    void Unlock();
    void Init(std::int32_t index);
    void SetIndex(std::int32_t index) { index_ = index; }

    static void Reflect(TypeBuilder<UIBagItem>& t);

protected:
    void Awake() override;

private:
    std::int32_t index_ = 0;
    std::shared_ptr<BasePropData> propData_;
    bool clickAttached_ = false;
};

}  // namespace ot
