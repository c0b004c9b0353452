#pragma once
// An engine test over the real renderer, offscreen: a 320 × 240 frame, the render types registered
// and the render system installed. Skipped where OpenGL 3.3 cannot start; a fixture's own SetUp
// calls this one first and returns when IsSkipped().

#include <gtest/gtest.h>

#include <memory>

#include "platform/render/GlRenderBackend.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTypes.h"
#include "support/EngineTest.h"
#include "support/OffscreenGl.h"

namespace ot::test {

class OffscreenGlTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        gl_ = StartOffscreenGl(320, 240);
        if (!gl_) GTEST_SKIP() << "OpenGL 3.3 cannot start here: " << GlRenderBackend::lastError();
        Graphics::SetBackend(gl_.get());
        engine().GetOrAddSystem<RenderSystem>();
    }
    void TearDown() override {
        EngineTest::TearDown();
        Graphics::SetBackend(nullptr);
        gl_.reset();
    }
    void RegisterTypes() override { RegisterRenderTypes(); }

    std::unique_ptr<GlRenderBackend> gl_;
};

}  // namespace ot::test
