#pragma once
// The render benchmarks' window (offscreen GL at 1280 × 720, no vsync) and their timed frame loop.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/GlRenderBackend.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderConfig.h"
#include "platform/render/RenderSystem.h"
#include "render/FrameTimes.h"

namespace ot {

/// Starts offscreen GL and installs it as the graphics backend; null when GL cannot start here.
inline std::unique_ptr<GlRenderBackend> StartOffscreenGl() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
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

/// Warms up (uploads, and long enough for still things to settle into the cached shadow map), then
/// times each engine frame plus a GL finish; reports the last frame's draw figures, the cache
/// rebuilds and the frame-time percentiles. With the environment variable `screenshotVar` set, one
/// more frame is saved there as a PNG.
inline void TimeGlFrames(benchmark::State& state, Engine& engine, GlRenderBackend& gl, const char* screenshotVar) {
    engine.Step(3 * render_config::kSettleFrames);
    gl.Finish();
    std::vector<double> ms;
    ms.reserve(4096);
    int rebuilds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        engine.Frame(1.0f / 60.0f);
        gl.Finish();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        rebuilds += gl.lastFrameStats().shadowCacheRebuilt ? 1 : 0;
    }
    const RenderStats& s = gl.lastFrameStats();
    state.counters["cache_rebuilds"] = rebuilds;
    state.counters["cached_casters"] = s.cachedShadowCasters;
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["instances"] = s.meshInstances;
    state.counters["shadow_instances"] = s.shadowInstances;
    state.counters["triangles"] = s.triangles;
    state.counters["shadow_triangles"] = s.shadowTriangles;
    state.counters["renderers"] = static_cast<double>(RenderSystem::Get().meshRendererCount());
    Percentiles(state, ms);
    if (const char* shot = std::getenv(screenshotVar)) {
        gl.SetKeepLastFrame(true);
        engine.Frame(1.0f / 60.0f);
        gl.SaveScreenshot(shot);
    }
}

}  // namespace ot
