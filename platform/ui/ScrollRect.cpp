/*
 * Moves a content rectangle with the pointer and holds it against the viewport. OnDrag hands the
 * pointer's movement to ScrollBy, which shifts the content and ends in ClampContent.
 * RectTransform's layout walk calls ClampContent as well, through the scrollRect_ link set in
 * Awake, so the limits also hold after a resize. Measuring is done in screen pixels, while
 * positions are written in the units of the content's parent.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace ot {

void ScrollRect::Reflect(TypeBuilder<ScrollRect>& t) {
    t.Field("content", &ScrollRect::content_)
        .Field("viewport", &ScrollRect::viewport_)
        .Field("horizontal", &ScrollRect::horizontal_)
        .Field("vertical", &ScrollRect::vertical_);
}

void ScrollRect::Awake() {
    RectTransform* rect = RectTransform::Of(gameObject());
    if (rect == nullptr) rect = &gameObject().AddComponent<RectTransform>();
    rect_ = rect;
    rect->scrollRect_ = this;
}

void ScrollRect::OnDestroy() {
    // Clears the link only if it is still this object's own; another ScrollRect may have taken the
    // slot since.
    if (rect_ != nullptr && rect_->scrollRect_ == this) rect_->scrollRect_ = nullptr;
    rect_ = nullptr;
}

RectTransform* ScrollRect::viewportRect() const {
    if (RectTransform* v = viewport_.get()) return v;
    return rect_ != nullptr ? rect_ : RectTransform::Of(gameObject());
}

bool ScrollRect::OnPointerDown(const PointerEventData&) {
    return true;
}

bool ScrollRect::OnDrag(const PointerEventData& data) {
    // Without content the drag is declined, so a handler further up can take it.
    if (!content_) return false;
    ScrollBy(data.delta);
    return true;
}

void ScrollRect::ScrollBy(const Vec2& screenDelta) {
    RectTransform* content = content_.get();
    if (content == nullptr) return;
    const Transform* parent = content->transform().parent();
    const Vec3 scale = parent != nullptr ? parent->lossyScale() : Vec3(1.0f);
    // Pixels become parent units: 10 pixels at scale 2 move the content by 5. A locked axis, or
    // one scaled to zero, stays still instead of dividing by zero.
    Vec2 d(horizontal_ && scale.x != 0.0f ? screenDelta.x / scale.x : 0.0f,
           vertical_ && scale.y != 0.0f ? screenDelta.y / scale.y : 0.0f);
    if (d != Vec2(0.0f)) content->SetAnchoredPosition(content->anchoredPosition() + d);
    ClampContent();
}

void ScrollRect::ClampContent() {
    RectTransform* content = content_.get();
    const RectTransform* viewport = viewportRect();
    if (content == nullptr || viewport == nullptr || viewport == content) return;
    const Rect view = viewport->worldRect();
    const Rect box = content->worldRect();
    Vec2 shift(0.0f);  // screen pixels
    for (int axis = 0; axis < 2; ++axis) {
        if (axis == 0 ? !horizontal_ : !vertical_) continue;
        const float viewMin = view.min()[axis];
        const float viewMax = view.max()[axis];
        const float boxMin = box.min()[axis];
        const float boxMax = box.max()[axis];
        // With a view of 0 to 100 and a box of 0 to 60, x needs no shift, while y shifts by 40 to
        // bring the top edge to 100.
        if (boxMax - boxMin <= viewMax - viewMin) {
            // Smaller than the view: rests at the start (left edge, or top edge).
            shift[axis] = axis == 0 ? viewMin - boxMin : viewMax - boxMax;
        } else if (boxMin > viewMin) {
            shift[axis] = viewMin - boxMin;
        } else if (boxMax < viewMax) {
            shift[axis] = viewMax - boxMax;
        }
    }
    // Ignores differences under a thousandth of a pixel, so rounding doesn't move the content
    // again on each layout.
    if (std::abs(shift.x) < 1e-3f && std::abs(shift.y) < 1e-3f) return;
    const Transform* parent = content->transform().parent();
    const Vec3 scale = parent != nullptr ? parent->lossyScale() : Vec3(1.0f);
    if (scale.x == 0.0f || scale.y == 0.0f) return;
    content->SetAnchoredPosition(content->anchoredPosition() + Vec2(shift.x / scale.x, shift.y / scale.y));
}

}  // namespace ot
