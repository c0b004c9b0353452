#pragma once
// The root of a screen-space interface: scales its widgets from a reference resolution to the
// screen and hands their triangles to the renderer over the 3D view.

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/render/ScreenOverlay.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

class Graphic;
class RectTransform;

/// Put it on a root object with a RectTransform. The canvas rectangle covers the screen; its
/// units are screen pixels divided by scaleFactor(), which blends (in log space) the width ratio
/// and the height ratio to the reference resolution by matchWidthOrHeight (0 width, 1 height).
/// Canvases draw in ascending sortOrder (then in the order they were enabled); widgets in
/// hierarchy order. Layout runs each frame before input is routed and again before drawing.
class Canvas final : public Behaviour, public ScreenOverlay {
public:
    ~Canvas() override;

    float referenceWidth() const { return referenceWidth_; }
    float referenceHeight() const { return referenceHeight_; }
    float matchWidthOrHeight() const { return match_; }
    void SetReferenceResolution(float width, float height);
    void SetMatchWidthOrHeight(float match);
    int sortOrder() const { return sortOrder_; }
    void SetSortOrder(int order);

    /// Screen pixels per canvas unit, for the size last laid out.
    float scaleFactor() const { return scale_; }
    /// The scale factor a screen of that size gets.
    static float ScaleFor(float screenWidth, float screenHeight, float referenceWidth, float referenceHeight,
                          float match);

    /// Lays every widget out for a screen (or offscreen target) of that size.
    void UpdateLayout(float screenWidth, float screenHeight);
    /// Lays out for the current Screen size.
    void UpdateLayout();
    /// The topmost visible raycast target under a screen point, or null (layout as last run).
    Graphic* Raycast(const Vec2& screenPoint);

    // ScreenOverlay
    void BuildDrawList(UiDrawList& out, float screenWidth, float screenHeight) override;
    void PrepareWithoutDrawing(float screenWidth, float screenHeight) override;
    int overlayOrder() const override { return sortOrder_; }

    static void Reflect(TypeBuilder<Canvas>& t);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Item {
        Graphic* graphic;
        Vec4 clip;
    };
    void Collect(const Transform& t, const Vec4& clip);
    void CollectItems();
    /// Layout, the visible graphics, and their preparation (glyphs), for one target size.
    void PrepareForDraw(float screenWidth, float screenHeight);
    /// PrepareForDraw as building a frame does it: the bottom canvas prepares every canvas.
    void PrepareFrame(float screenWidth, float screenHeight);

    float referenceWidth_ = 1280.0f;
    float referenceHeight_ = 720.0f;
    float match_ = 0.0f;
    int sortOrder_ = 0;
    float scale_ = 1.0f;
    bool registered_ = false;
    std::vector<Item> items_;  // reused every frame
};

}  // namespace ot
