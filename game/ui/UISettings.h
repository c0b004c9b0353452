#pragma once
// The settings panel, opened from the menu's "设置" and from the pause panel: one row per
// setting with its value and two arrows; each change is saved and applied at once.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ot {

class Button;
class Text;

/// Rows are copies of `rowTemplate` (children "Label", "Value", "Prev", "Next") placed under
/// `rows`. Up / Down choose a row, Left / Right change it, Back or the close button close.
class UISettings : public Behaviour {
public:
    Ref<GameObject> rowTemplate;
    Ref<Transform> rows;
    Ref<Button> closeBtn;
    /// Distance between rows, in reference pixels.
    float rowHeight = 58.0f;

    void Open();
    void Close();
    bool isOpen() const;
    /// Closed during this frame: the key that closed it is not also the pause panel's.
    bool closedThisFrame() const;
    /// Steps the setting of row `index` to its next (`step` 1) or previous (-1) value.
    void Change(std::size_t index, int step);
    /// The keys shown, in order (the language only when more than one is shipped).
    const std::vector<std::string>& shownKeys() const { return keys_; }
    /// The value text a row shows (tests, screenshots).
    std::string ValueText(std::size_t index) const;

    static void Reflect(TypeBuilder<UISettings>& t);

protected:
    void Awake() override;
    void Update() override;

private:
    void Build();
    void Refresh();

    struct Row {
        Ref<Text> value;
        Ref<GameObject> object;
    };
    std::vector<std::string> keys_;
    std::vector<Row> rows_;
    std::size_t focus_ = 0;
    bool built_ = false;
    std::uint64_t closedFrame_ = ~std::uint64_t{0};
};

}  // namespace ot
