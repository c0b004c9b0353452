#pragma once
// The real renderer: an SDL2 window with an OpenGL 3.3 core context that draws the frame (lit and
// shadowed primitives, particles, lines, then the interface overlays).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/GlMeshPass.h"
#include "platform/render/Graphics.h"

namespace ot {

class Sprite;

/// How the window is opened.
struct WindowSettings {
    std::string title = "Old Town";
    static constexpr int kCentred = -1'000'000;  // x or y: let the desktop place the window
    int x = kCentred;                            // window position in screen points
    int y = kCentred;
    int width = 1280;  // window size in screen points (pixels are more on a high-DPI screen)
    int height = 720;
    bool fullscreen = false;  // desktop-sized borderless fullscreen
    bool resizable = true;
    bool vsync = true;
    bool highDpi = true;
    bool hidden = false;     // no visible window (offscreen rendering, benchmarks)
    bool offscreen = false;  // use SDL's offscreen video driver (EGL), whatever display there is
};

/// Drawing counters of the last frame (benchmarks and tests read them).
struct RenderStats {
    int drawCalls = 0;
    int meshInstances = 0;            // drawn in the main pass after culling
    int shadowInstances = 0;          // drawn into the shadow map this frame (still casters only when it was rebuilt)
    int triangles = 0;                // of meshes, main pass
    int shadowTriangles = 0;          // of meshes, into the shadow map
    bool shadowCacheRebuilt = false;  // the cached map of still casters was drawn anew this frame
    int cachedShadowCasters = 0;      // still casters in the cached map
    int effectBatches = 0;
    int overlayCommands = 0;
};

/// Meshes are drawn instanced, one call per (mesh, detail, texture) run; the shadow map is a depth
/// texture rendered from the light over the part of the view near the camera, with the casters
/// that stand still cached (GlMeshPass). The interface's leading widgets that hold still are kept
/// drawn in a layer of their own and copied over each frame (render_config). Works offscreen
/// (SDL_VIDEODRIVER=offscreen, EGL with Mesa's software GL).
class GlRenderBackend final : public RenderBackend {
public:
    /// Opens the window and the GL context; null (and logged) when SDL or GL 3.3 cannot start.
    static std::unique_ptr<GlRenderBackend> Create(const WindowSettings& settings);
    /// Why the last Create failed (empty after a success).
    static const std::string& lastError();
    ~GlRenderBackend() override;

    TextureHandle CreateTexture(int width, int height, const std::uint8_t* rgba) override;
    void UpdateTexture(TextureHandle texture, int x, int y, int width, int height, const std::uint8_t* rgba) override;
    void DestroyTexture(TextureHandle texture) override;
    /// The drawable size in pixels.
    int screenWidth() const override;
    int screenHeight() const override;
    bool drawsScene() const override { return true; }
    void DrawFrame(const RenderFrame& frame) override;
    void ApplySleepTimeout(int seconds) override;

    /// The window size in screen points (what SDL's mouse coordinates are measured in).
    void windowSize(int& width, int& height) const;
    /// Top-left corner of the window on the desktop, in points.
    void windowPosition(int& x, int& y) const;
    /// True while the window fills the screen.
    bool fullscreen() const;
    /// The picture the desktop shows for the window (taskbar, switcher).
    void SetWindowIcon(const Sprite& icon);
    bool vsyncEnabled() const;
    /// Fills the desktop (a borderless fullscreen window) or goes back to the window.
    bool SetFullscreen(bool on);
    /// Waits for the display between frames or not; false when the driver refused.
    bool SetVsync(bool on);
    /// Renders through an offscreen target that keeps the finished frame, so ReadFrame and
    /// SaveScreenshot can read it after it was presented.
    void SetKeepLastFrame(bool keep);
    /// The last finished frame as RGBA, top row first; false when none is kept yet.
    bool ReadFrame(std::vector<std::uint8_t>& rgba, int& width, int& height) const;
    /// Writes the last finished frame as a PNG file.
    bool SaveScreenshot(const std::filesystem::path& file) const;
    const RenderStats& lastFrameStats() const;
    /// Switches the mesh pass's savings (all on by default); benchmarks and tests compare against
    /// the pass without them.
    void SetMeshPassOptions(const MeshPassOptions& options);
    /// Waits until the GPU has finished every command (benchmarks).
    void Finish() const;

private:
    struct Impl;
    explicit GlRenderBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace ot
