#pragma once
// The real renderer for tests, offscreen (SDL's offscreen driver, EGL, Mesa's software GL): one
// hidden window of the given size, no vsync, keeping its finished frames for reading back.
// Header-only, so only the test programs that use it link the renderer.

#include <cstdlib>
#include <memory>

#include "platform/render/GlRenderBackend.h"

namespace ot::test {

/// Null when OpenGL 3.3 cannot start here (GlRenderBackend::lastError() says why): skip then.
inline std::unique_ptr<GlRenderBackend> StartOffscreenGl(int width, int height) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowSettings ws;
    ws.width = width;
    ws.height = height;
    ws.hidden = true;
    ws.vsync = false;
    std::unique_ptr<GlRenderBackend> gl = GlRenderBackend::Create(ws);
    if (gl) gl->SetKeepLastFrame(true);
    return gl;
}

}  // namespace ot::test
