/*
 * Places a widget's active children in a row or column by shifting their anchored positions. Awake
 * registers the group with its RectTransform and OnDestroy withdraws it. Arrange first resizes the
 * group if it fits its content, then walks the children with a cursor, so the placement uses the
 * final size.
 */
#include "platform/ui/LayoutGroup.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace ot {

void LayoutGroup::Reflect(TypeBuilder<LayoutGroup>& t) {
    t.Field("direction", &LayoutGroup::direction_)
        .Field("spacing", &LayoutGroup::spacing_)
        .Field("padding", &LayoutGroup::padding_)
        .Field("fitContent", &LayoutGroup::fitContent_);
}

void LayoutGroup::Awake() {
    RectTransform* rect = RectTransform::Of(gameObject());
    if (rect == nullptr) rect = &gameObject().AddComponent<RectTransform>();
    rect_ = rect;
    rect->layoutGroup_ = this;
}

void LayoutGroup::OnDestroy() {
    // Cleared only if it still points here, so another group registered since then stays.
    if (rect_ != nullptr && rect_->layoutGroup_ == this) rect_->layoutGroup_ = nullptr;
    rect_ = nullptr;
}

void LayoutGroup::Arrange() {
    // Resizing the group lays its children out, which asks the group again: once is enough.
    if (arranging_ || rect_ == nullptr) return;
    arranging_ = true;
    RectTransform& self = *rect_;
    self.Sync();
    const int axis = direction_ == LayoutDirection::Horizontal ? 0 : 1;
    const Vec4 pad = padding_;  // left, right, top, bottom

    auto forEachChild = [&](auto&& f) {
        for (const Transform* child : transform().children()) {
            const GameObject& go = child->gameObject();
            // Inactive children take up neither room nor a gap.
            if (!go.activeInHierarchy()) continue;
            if (RectTransform* r = RectTransform::Of(go)) f(*r);
        }
    };

    if (fitContent_) {
        float total = axis == 0 ? pad.x + pad.y : pad.z + pad.w;
        int count = 0;
        forEachChild([&](RectTransform& r) {
            r.Apply(self.OwnFrame());
            total += r.size_[axis];
            ++count;
        });
        // Gaps lie only between children: three with spacing 5 add 10.
        if (count > 1) total += spacing_ * static_cast<float>(count - 1);
        // The tolerance keeps rounding errors from causing a resize each time.
        if (std::abs(total - self.size_[axis]) > 1e-4f) {
            self.SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical,
                                           total);
        }
    }

    const RectTransform::Frame own = self.OwnFrame();
    const Vec2 lower = -own.pivot * own.size;
    const Vec2 upper = lower + own.size;
    // A column runs down from the top: with upper.y 100, top padding 10, spacing 5 and a first
    // child 20 high, the tops lie at 90 and 65.
    float cursor = axis == 0 ? lower.x + pad.x : upper.y - pad.z;
    forEachChild([&](RectTransform& r) {
        r.Apply(own);
        const Vec2 childLower = r.writtenLocal_ - r.pivot_ * r.size_;
        const Vec2 childUpper = childLower + r.size_;
        Vec2 shift;
        if (axis == 0) {
            shift = {cursor - childLower.x, (upper.y - pad.z) - childUpper.y};
            cursor += r.size_.x + spacing_;
        } else {
            shift = {(lower.x + pad.x) - childLower.x, cursor - childUpper.y};
            cursor -= r.size_.y + spacing_;
        }
        if (shift != Vec2(0.0f)) {
            // Adding the difference, not setting a position, works whatever the child's anchors
            // are.
            r.anchoredPosition_ += shift;
            r.Apply(own);
        }
    });
    arranging_ = false;
}

}  // namespace ot
