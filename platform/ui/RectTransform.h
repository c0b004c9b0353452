#pragma once
// The rectangle of a widget: anchors, pivot and offsets, kept beside the widget's Transform.

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

class Graphic;
class LayoutGroup;
class ScrollRect;

/// An axis-aligned rectangle; (x, y) is its lower-left corner.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// Edges included.
    bool Contains(const Vec2& p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    bool operator==(const Rect&) const = default;
};

/// A corner or edge value that a data file may give ("offsetMin"/"offsetMax"); it is applied once
/// every other field of the file has been read, so the order of the keys does not matter.
struct PendingVec2 {
    bool set = false;
    Vec2 value{0.0f};
};

/// The rectangle of a widget, a component beside its Transform. The rules:
///  - Units are the canvas's: screen pixels divided by the canvas scale factor. The canvas root
///    sits at the screen centre scaled by that factor, so a widget's world position
///    (Transform::position) is in screen pixels with the origin at the lower left.
///  - The parent's rectangle spans its anchors: anchorMin/anchorMax are fractions of it (0..1);
///    equal anchors pin the widget to a point, different anchors stretch it with the parent.
///  - size = (anchorMax - anchorMin) * parent size + sizeDelta. The pivot (fractions of the own
///    rectangle) is the point the Transform stands on; anchoredPosition is the pivot's distance
///    from the anchors' reference point (the anchor corners mixed by the pivot).
///  - offsetMin / offsetMax are the lower-left / upper-right corners' distances from the lower-left
///    / upper-right anchor corners: a stretched widget with offsetMin (0, 5h) and offsetMax (0, -5h)
///    is the parent's width and inset 5h from its bottom and top.
///  - The Transform's local x, y are the pivot's position measured from the parent's pivot; the
///    widget keeps them up to date whenever the rectangle or the parent's size changes, and
///    keeps its anchoredPosition and sizeDelta when the parent resizes (the screen turns, a list
///    grows). Writing the Transform's local (or world) position moves the widget: the change is
///    taken into anchoredPosition. Local scale and rotation scale and turn drawing and hit tests,
///    not the layout. z is left alone.
///  - In a data file, a widget's x, y come from these fields; an object's "position" gives only z.
///    "offsetMin"/"offsetMax" are applied after "anchoredPosition"/"sizeDelta" of the same file.
///  - A widget without a RectTransform above it (the canvas root, a loose template) has a parent
///    rectangle of zero size at its parent's origin.
class RectTransform final : public Behaviour {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    RectTransform() = default;
    ~RectTransform() override;

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 anchoredPosition() const;
    Vec2 sizeDelta() const { return sizeDelta_; }
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void SetAnchorMin(const Vec2& v);
    void SetAnchorMax(const Vec2& v);
    void SetAnchors(const Vec2& min, const Vec2& max);
    void SetPivot(const Vec2& v);
    void SetAnchoredPosition(const Vec2& v);
    void SetSizeDelta(const Vec2& v);
    /// Moves the lower-left corner, keeping the upper-right one.
    void SetOffsetMin(const Vec2& v);
    /// Moves the upper-right corner, keeping the lower-left one.
    void SetOffsetMax(const Vec2& v);
    /// Makes the rectangle `size` long along `axis` with the current anchors (sizeDelta absorbs it).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    /// Both axes at once.
    void SetSize(const Vec2& size);

    /// The rectangle in its own local space: the pivot is at (0, 0).
    Rect rect() const;
    /// The bounding rectangle of the four corners in screen pixels.
    Rect worldRect() const;
    /// Corners in screen pixels: lower-left, lower-right, upper-right, upper-left.
    void GetWorldCorners(Vec2 out[4]) const;
    /// A screen point in this widget's local space (pivot at the origin).
    Vec2 ScreenToLocal(const Vec2& screenPoint) const;
    bool ContainsScreenPoint(const Vec2& screenPoint) const;

    /// The RectTransform of the parent object, or null.
    RectTransform* parentRect() const;
    /// The RectTransform on an object, or null.
    static RectTransform* Of(const GameObject& object);
    /// Brings this widget and every widget below it up to date now (layout groups included).
    void ForceUpdate() const;

    static void Reflect(TypeBuilder<RectTransform>& t);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    friend class Canvas;
    friend class Graphic;
    friend class LayoutGroup;
    friend class ScrollRect;

    /// The parent's size and pivot, which place this rectangle.
    struct Frame {
        Vec2 size{0.0f};
        Vec2 pivot{0.0f};
    };

    Frame ParentFrame() const;
    Frame OwnFrame() const { return {size_, pivot_}; }
    /// Brings the parents, then this rectangle, up to date.
    void Sync() const;
    /// Places this rectangle in a parent of the given frame and writes the Transform.
    void Apply(const Frame& parent) const;
    /// Apply, then the same for every active widget below (groups and scroll limits included).
    void LayoutTree(const Frame& parent) const;
    void LayoutChildren() const;
    void ResolvePending() const;
    /// After a change of size, anchors or pivot: this widget and those below.
    void Relayout();

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    mutable Vec2 anchoredPosition_{0.0f};
    mutable Vec2 sizeDelta_{100.0f, 100.0f};
    mutable PendingVec2 fileOffsetMin_;
    mutable PendingVec2 fileOffsetMax_;

    // The local x, y last written to the Transform; a different value there is a move by the game.
    mutable bool written_ = false;
    mutable Vec2 writtenLocal_{0.0f};
    mutable Vec2 size_{0.0f};

    // Parts on the same object that the layout and drawing walk visits (registered when they wake).
    std::vector<Graphic*> graphics_;
    LayoutGroup* layoutGroup_ = nullptr;
    ScrollRect* scrollRect_ = nullptr;
};

template <>
struct FieldTraits<PendingVec2> {
    static bool Read(const DataNode& n, PendingVec2& v, LoadContext& ctx) {
        if (!FieldTraits<Vec2>::Read(n, v.value, ctx)) return false;
        v.set = true;
        return true;
    }
    static void Copy(const PendingVec2& s, PendingVec2& d, const CloneMap&) { d = s; }
};

}  // namespace ot
