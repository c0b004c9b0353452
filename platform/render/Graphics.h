#pragma once
// What the interface and other modules ask of whichever render backend runs: textures, the
// screen overlays, and the size of the screen.

#include <cstdint>
#include <vector>

#include "platform/render/UiDrawList.h"

namespace ot {

class ScreenOverlay;
struct RenderFrame;

/// The render backend's services. The GL backend draws; the null backend hands out texture
/// handles and runs the overlays without drawing.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual TextureHandle CreateTexture(int width, int height, const std::uint8_t* rgba) = 0;
    virtual void UpdateTexture(TextureHandle texture, int x, int y, int width, int height,
                               const std::uint8_t* rgba) = 0;
    virtual void DestroyTexture(TextureHandle texture) = 0;
    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;
    /// True when the backend draws the 3D view (the render system then fills the scene part of
    /// the frame; for a backend that does not, it only builds the overlays).
    virtual bool drawsScene() const { return false; }
    /// Draws and presents one frame.
    virtual void DrawFrame(const RenderFrame& frame) { (void)frame; }
    /// Keeps the display awake (Screen::kNeverSleep) or hands dimming back to the system.
    virtual void ApplySleepTimeout(int seconds) { (void)seconds; }
};

/// Static access to the installed backend (a null backend at 1280 x 720 until one is installed).
class Graphics {
public:
    static RenderBackend& backend();
    /// Installs a backend (not owned); null restores the built-in null backend. The current
    /// sleep timeout is applied to the new backend.
    static void SetBackend(RenderBackend* backend);

    static TextureHandle CreateTexture(int width, int height, const std::uint8_t* rgba) {
        return backend().CreateTexture(width, height, rgba);
    }
    static void UpdateTexture(TextureHandle t, int x, int y, int w, int h, const std::uint8_t* rgba) {
        backend().UpdateTexture(t, x, y, w, h, rgba);
    }
    static void DestroyTexture(TextureHandle t) { backend().DestroyTexture(t); }

    /// Registers an overlay; inside a running engine this installs the render system, whose
    /// render stage builds the overlays every frame (headless too).
    static void AddOverlay(ScreenOverlay* overlay);
    static void RemoveOverlay(ScreenOverlay* overlay);
    /// Registered overlays in ascending order (stable for equal orders).
    static const std::vector<ScreenOverlay*>& overlays();
    /// Fills `out` from every overlay (what a backend calls once per frame); while no geometry is
    /// wanted, only prepares them (PrepareWithoutDrawing) and leaves `out` alone.
    static void BuildOverlays(UiDrawList& out);
    /// On by default. A headless run that shows nothing turns it off: overlays still lay out
    /// every frame (pointers hit the same widgets), but no triangles are made for them.
    static void SetOverlayGeometryWanted(bool wanted);
    static bool overlayGeometryWanted();
};

/// The screen (window or offscreen target) the game draws to.
class Screen {
public:
    static int width() { return Graphics::backend().screenWidth(); }
    static int height() { return Graphics::backend().screenHeight(); }
    /// Seconds of inactivity before the device may dim; kNeverSleep keeps it awake (the window
    /// backend disables the screen saver), kSystemSetting leaves it to the system.
    static int sleepTimeout();
    static void SetSleepTimeout(int seconds);
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;
};

}  // namespace ot
