#pragma once
// Base of the widgets that draw (images and texts): colour, raycast target, drawing hooks.

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/render/UiDrawList.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/ui/RectTransform.h"

namespace ot {

class Canvas;

/// Something a canvas draws, in hierarchy order (parents under children, earlier siblings under
/// later ones). Drawn while enabled on an active object; a raycast target also takes pointer
/// events that land on it, and keeps them from the widgets behind it and from the game.
/// A graphic on an object without a RectTransform adds one when it wakes.
class Graphic : public Behaviour {
public:
    ~Graphic() override;

    Color color() const { return color_; }
    virtual void SetColor(const Color& c) { color_ = c; }
    /// The colour's alpha alone (what fades change).
    float alpha() const { return color_.a; }
    void SetAlpha(float a) {
        Color c = color_;
        c.a = a;
        SetColor(c);
    }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }
    /// A shade multiplied into the colour when drawing (a button's pressed or disabled look);
    /// color() is not changed by it.
    Color tint() const { return tint_; }
    void SetTint(const Color& c) { tint_ = c; }

    /// The widget's rectangle (null only while the object has not woken).
    RectTransform* rectTransform() const;
    /// Whether a screen point lands on this graphic (inside its rectangle by default).
    virtual bool HitTest(const Vec2& screenPoint) const;

    /// Work before drawing that may rasterise glyphs or upload textures (texts lay out here).
    virtual void PrepareDraw(Canvas& canvas) { (void)canvas; }
    /// Appends this graphic's triangles, clipped to `clip` (x, y, width, height in screen pixels).
    virtual void Draw(UiDrawList& out, const Vec4& clip, Canvas& canvas) = 0;

    static void Reflect(TypeBuilder<Graphic>& t);

protected:
    Graphic() = default;
    void Awake() override;
    void OnDestroy() override;
    /// The rectangle as the canvas last laid it out (drawing runs right after the layout).
    Rect LaidOutRect() const;
    /// The colour to draw with: colour times tint, packed.
    std::uint32_t DrawRgba(const Color& c) const;
    /// Local point of the rectangle to screen pixels.
    static Vec2 ToScreen(const Mat4& m, const Vec2& local) { return Vec2(m * Vec4(local, 0.0f, 1.0f)); }

    Color color_ = Color::White();
    bool raycastTarget_ = true;

private:
    friend class RectTransform;
    void Detach();

    Color tint_ = Color::White();
    RectTransform* rect_ = nullptr;
};

}  // namespace ot
