#pragma once
// Something drawn over the 3D view each frame (the interface canvases).

namespace ot {

class UiDrawList;

/// The renderer asks every registered overlay, in ascending `order`, to fill its draw list
/// after the 3D view is drawn; the null renderer asks too, so layout runs headless.
class ScreenOverlay {
public:
    virtual ~ScreenOverlay() = default;
    /// Appends this overlay's triangles; `screenWidth`/`screenHeight` are the target's pixels.
    virtual void BuildDrawList(UiDrawList& out, float screenWidth, float screenHeight) = 0;
    /// What building leaves behind besides the triangles (layout, text shaping), for frames whose
    /// overlay nobody draws (Graphics::SetOverlayGeometryWanted); nothing by default.
    virtual void PrepareWithoutDrawing(float screenWidth, float screenHeight) {
        (void)screenWidth;
        (void)screenHeight;
    }
    virtual int overlayOrder() const { return 0; }
};

}  // namespace ot
