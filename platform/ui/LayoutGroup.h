#pragma once
// Lines up the child widgets of a widget in a row or a column (the store's offer list).

#include "platform/core/Behaviour.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

class RectTransform;

/// Which way a layout group lines its children up.
enum class LayoutDirection : std::uint8_t { Horizontal, Vertical };

/// Active children with a RectTransform are placed one after another in sibling order, keeping
/// their own sizes: a row from the left edge, aligned to the top, or a column from the top,
/// aligned to the left; "padding" is (left, right, top, bottom) and "spacing" the gap between
/// two. With "fitContent" the group's own rectangle grows or shrinks along the direction to
/// hold them all (what a scroll view's content wants). Runs as part of the layout, each frame.
class LayoutGroup final : public Behaviour {
public:
    LayoutDirection direction() const { return direction_; }
    void SetDirection(LayoutDirection d) { direction_ = d; }
    float spacing() const { return spacing_; }
    void SetSpacing(float s) { spacing_ = s; }
    Vec4 padding() const { return padding_; }
    void SetPadding(const Vec4& leftRightTopBottom) { padding_ = leftRightTopBottom; }
    bool fitContent() const { return fitContent_; }
    void SetFitContent(bool v) { fitContent_ = v; }

    /// Places the children now.
    void Arrange();

    static void Reflect(TypeBuilder<LayoutGroup>& t);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    friend class RectTransform;

    LayoutDirection direction_ = LayoutDirection::Horizontal;
    float spacing_ = 0.0f;
    Vec4 padding_{0.0f};
    bool fitContent_ = false;
    RectTransform* rect_ = nullptr;
    bool arranging_ = false;
};

template <>
struct EnumNames<LayoutDirection> {
    static constexpr std::pair<const char*, LayoutDirection> kNames[] = {{"horizontal", LayoutDirection::Horizontal},
                                                                         {"vertical", LayoutDirection::Vertical}};
};

}  // namespace ot
