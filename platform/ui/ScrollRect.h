#pragma once
// A scrolling area: dragging moves its content, which is clipped to the viewport.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/ui/IDragHandler.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/RectTransform.h"

namespace ot {

/// The content (usually a child of the viewport, anchored to its upper-left corner) moves with a
/// drag along the allowed axes and is held so that it never uncovers the viewport: a content
/// larger than the viewport stops at its edges, a smaller one stays at the start (left, top).
/// Everything below the scroll view is drawn and hit only inside the viewport (the scroll view's
/// own rectangle unless "viewport" is set). Needs a raycast target (its background) to catch
/// presses between the items; presses on buttons inside still scroll when dragged.
class ScrollRect final : public Behaviour, public IPointerDownHandler, public IDragHandler {
public:
    RectTransform* content() const { return content_.get(); }
    void SetContent(RectTransform* content) { content_ = content; }
    bool horizontal() const { return horizontal_; }
    void SetHorizontal(bool v) { horizontal_ = v; }
    bool vertical() const { return vertical_; }
    void SetVertical(bool v) { vertical_ = v; }
    /// The clipping rectangle: "viewport" when set, else the scroll view's own (null before it wakes).
    RectTransform* viewportRect() const;

    /// Moves the content by a distance in screen pixels (along the allowed axes), then clamps.
    void ScrollBy(const Vec2& screenDelta);
    /// Pulls the content back inside the limits (the layout does this every frame).
    void ClampContent();

    bool OnPointerDown(const PointerEventData& data) override;
    bool OnDrag(const PointerEventData& data) override;

    static void Reflect(TypeBuilder<ScrollRect>& t);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    friend class RectTransform;

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    RectTransform* rect_ = nullptr;
};

}  // namespace ot
