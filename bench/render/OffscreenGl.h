#pragma once
// The render benchmarks' window: offscreen GL at 1280 × 720, no vsync.

#include <memory>

#include "platform/render/GlRenderBackend.h"
#include "platform/render/Graphics.h"

namespace ot {

/// Starts offscreen GL and installs it as the graphics backend; null when GL cannot start here.
inline std::unique_ptr<GlRenderBackend> StartOffscreenGl() {
    WindowSettings ws;
    ws.width = 1280;
    ws.height = 720;
    ws.hidden = true;
    ws.vsync = false;
    ws.offscreen = true;
    ws.highDpi = false;
    std::unique_ptr<GlRenderBackend> gl = GlRenderBackend::Create(ws);
    if (gl) Graphics::SetBackend(gl.get());
    return gl;
}

}  // namespace ot
