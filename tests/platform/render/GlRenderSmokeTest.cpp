// The real renderer, offscreen (SDL's offscreen driver, EGL, Mesa's software GL): the engine's
// test scene comes out with the expected colours where the ground, a lit box and its shadow are.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <memory>

#include "platform/render/Camera.h"
#include "platform/render/GlRenderBackend.h"
#include "platform/render/Graphics.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderConfig.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/ScreenOverlay.h"
#include "platform/render/Sprite.h"
#include "support/EngineTest.h"
#include "support/OffscreenGlTest.h"

namespace ot::test {
namespace {

struct Rgb {
    int r, g, b;
};

/// A quad in screen pixels, clipped to the left half of itself, plus a textured one.
class TestOverlay final : public ScreenOverlay {
public:
    TextureHandle texture = 0;
    void BuildDrawList(UiDrawList& out, float, float) override {
        out.SetState(0, Vec4(20, 20, 20, 40));  // clip keeps x in [20, 40)
        out.AddQuad(Vec4(20, 20, 40, 40), Vec4(0, 0, 1, 1), Color{0, 1, 1, 1}.ToRgba8());
        out.SetState(0, Vec4(0, 0, 1e9f, 1e9f));
        out.AddQuad(Vec4(80, 20, 40, 40), Vec4(0, 0, 1, 1), Color{1, 1, 1, 0.5f}.ToRgba8());
        out.SetState(texture, Vec4(0, 0, 1e9f, 1e9f));
        out.AddQuad(Vec4(140, 20, 40, 40), Vec4(0, 0, 1, 1), Color::White().ToRgba8());
    }
    int overlayOrder() const override { return 5; }
};

class GlRenderSmokeTest : public OffscreenGlTest {
protected:
    void TearDown() override {
        Graphics::RemoveOverlay(&overlay_);
        OffscreenGlTest::TearDown();
    }

    Rgb At(const Vec2& screen) const {
        const int x = static_cast<int>(screen.x);
        const int y = h_ - 1 - static_cast<int>(screen.y);
        if (pixels_.empty() || x < 0 || y < 0 || x >= w_ || y >= h_) return {-1, -1, -1};
        const std::uint8_t* p =
            &pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w_) + static_cast<std::size_t>(x)) * 4];
        return {p[0], p[1], p[2]};
    }
    Rgb AtWorld(const Vec3& world) const { return At(Vec2(Camera::main()->WorldToScreenPoint(world))); }
    void Capture() {
        pixels_.clear();
        ASSERT_TRUE(gl_->ReadFrame(pixels_, w_, h_));
    }

    TestOverlay overlay_;
    std::vector<std::uint8_t> pixels_;
    int w_ = 0;
    int h_ = 0;
};

::testing::AssertionResult Near(const Rgb& a, float r, float g, float b, int tol) {
    auto off = [tol](int v, float e) { return std::abs(static_cast<float>(v) - e) > static_cast<float>(tol); };
    if (off(a.r, r) || off(a.g, g) || off(a.b, b)) {
        return ::testing::AssertionFailure() << "pixel (" << a.r << ", " << a.g << ", " << a.b << ") is not within "
                                             << tol << " of (" << r << ", " << g << ", " << b << ")";
    }
    return ::testing::AssertionSuccess();
}

TEST_F(GlRenderSmokeTest, the_test_scene_shows_ground_a_lit_box_its_shadow_and_effects) {
    ASSERT_TRUE(engine().LoadSceneNow("render_scene"));
    Step(2);
    Capture();
    ASSERT_EQ(w_, 320);
    ASSERT_EQ(h_, 240);
    // Light falls at 45°: lit faces facing up get cos 45° of it; shadowed ground keeps a quarter.
    const float lit = 0.3f + 0.7071f;
    const float shade = 0.3f + 0.7071f * 0.25f;
    EXPECT_TRUE(Near(AtWorld({0, 0, -2.5f}), 0.4f * lit * 255, 0.6f * lit * 255, 0.3f * lit * 255, 10)) << "lit ground";
    EXPECT_TRUE(Near(AtWorld({0, 2, 0}), 0.8f * lit * 255, 0.1f * lit * 255, 0.1f * lit * 255, 10)) << "top of the box";
    EXPECT_TRUE(Near(AtWorld({0, 0, 1.9f}), 0.4f * shade * 255, 0.6f * shade * 255, 0.3f * shade * 255, 10))
        << "the box's shadow, cast along +z";
    EXPECT_TRUE(Near(AtWorld({-4, 1, -2}), 255, 0, 255, 12)) << "the centre of the particle";
    EXPECT_TRUE(Near(AtWorld({4.5f, 0.2f, -3}), 255, 255, 0, 2)) << "the line";

    // Hiding the box removes it and its shadow.
    GameObject::Find("Crate")->SetActive(false);
    Step();
    Capture();
    EXPECT_TRUE(Near(AtWorld({0, 0, 1.9f}), 0.4f * lit * 255, 0.6f * lit * 255, 0.3f * lit * 255, 10));

    EXPECT_TRUE(gl_->SaveScreenshot(TempDir().path() / "none" / "x.png") == false) << "an unwritable path fails";
    TempDir dir;
    ASSERT_TRUE(gl_->SaveScreenshot(dir.path() / "shot.png"));
    if (const char* keep = std::getenv("OT_KEEP_SCREENSHOT")) gl_->SaveScreenshot(keep);
    auto shot = Sprite::LoadFile(dir.path() / "shot.png", "shot");
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->width, 320);
    EXPECT_EQ(shot->pixels, pixels_) << "the file holds the frame, top row first";
}

TEST_F(GlRenderSmokeTest, a_still_caster_that_moves_or_goes_takes_its_cached_shadow_along_and_movers_cast_too) {
    ASSERT_TRUE(engine().LoadSceneNow("render_scene"));
    const float lit = 0.3f + 0.7071f;
    const float shade = 0.3f + 0.7071f * 0.25f;
    auto expectGround = [&](const Vec3& at, bool shadowed, const char* what) {
        const float k = shadowed ? shade : lit;
        EXPECT_TRUE(Near(AtWorld(at), 0.4f * k * 255, 0.6f * k * 255, 0.3f * k * 255, 10)) << what;
    };
    GameObject* crate = GameObject::Find("Crate");
    ASSERT_NE(crate, nullptr);
    Step(3 * render_config::kSettleFrames);
    Capture();
    ASSERT_EQ(gl_->lastFrameStats().cachedShadowCasters, 1) << "the crate stood still long enough to be cached";
    EXPECT_FALSE(gl_->lastFrameStats().shadowCacheRebuilt) << "and the cache is kept while nothing changes";
    expectGround({0, 0, 1.9f}, true, "the crate's shadow from the cached map");

    // A mover beside it, drawn each frame over the cached map.
    GameObject& mover = Make("Mover");
    mover.transform().SetPosition({-3, 1, -1});
    mover.transform().SetLocalScale({1, 2, 1});
    mover.AddComponent<MeshRenderer>().color = {0.1f, 0.1f, 0.8f, 1};
    for (float z : {-1.0f, 0.0f}) {
        mover.transform().SetPosition({-3, 1, z});
        Step();
        Capture();
        expectGround({-3, 0, z + 1.9f}, true, "the mover's shadow follows it");
        expectGround({0, 0, 1.9f}, true, "the crate's shadow stays");
    }
    mover.transform().SetPosition({-6, 1, 0});
    Step();
    Capture();
    expectGround({-6, 0, 1.9f}, true, "the mover's shadow at its new place");
    expectGround({-3, 0, 1.9f}, false, "and none left where it was");
    mover.transform().SetPosition({-3, 1, 0});
    EXPECT_EQ(gl_->lastFrameStats().cachedShadowCasters, 1);

    // The crate moves (a barrier that opens): its shadow leaves the cache at once.
    crate->transform().SetPosition({3, 1, 0});
    Step();
    Capture();
    expectGround({0, 0, 1.9f}, false, "the old shadow is gone");
    expectGround({3, 0, 1.9f}, true, "the shadow came along");
    // Once still again it returns to the cache, where it was left.
    Step(3 * render_config::kSettleFrames);
    Capture();
    EXPECT_EQ(gl_->lastFrameStats().cachedShadowCasters, 2) << "the crate and the mover, both still now";
    expectGround({3, 0, 1.9f}, true, "the crate's shadow from the cache again");
    expectGround({0, 0, 1.9f}, false, "nothing left at the old place");

    Destroy(crate);
    Step(2);  // gone at the end of the first frame
    Capture();
    expectGround({3, 0, 1.9f}, false, "a destroyed caster leaves no shadow");
    expectGround({-3, 0, 1.9f}, true, "the other one's stays");
    EXPECT_EQ(gl_->lastFrameStats().cachedShadowCasters, 1);

    mover.GetComponent<MeshRenderer>()->SetMesh(PrimitiveMesh::Count);
    Step();
    Capture();
    expectGround({-3, 0, 1.9f}, false, "a renderer set to no primitive draws nothing, safely");
}

TEST_F(GlRenderSmokeTest, shadows_fade_out_beyond_the_shadowed_distance) {
    ASSERT_TRUE(engine().LoadSceneNow("render_scene"));
    const float lit = 0.3f + 0.7071f;
    const float shade = 0.3f + 0.7071f * 0.25f;
    Transform& cam = GameObject::Find("Camera")->transform();
    cam.SetEulerAngles({8, -90, 0});  // looking west, low, at the crate's shadow from the side
    struct Case {
        float x;      // the camera's; the crate's shadow lies about 28 (far) or 14 (near) units ahead
        float shade;  // expected brightness there
    };
    for (const Case& c : {Case{28.0f, lit}, Case{14.0f, shade}}) {
        cam.SetPosition({c.x, 4, 1.9f});
        Step(2);
        Capture();
        EXPECT_TRUE(Near(AtWorld({0, 0, 1.9f}), 0.4f * c.shade * 255, 0.6f * c.shade * 255, 0.3f * c.shade * 255, 10))
            << "camera at x " << c.x;
    }
}

TEST_F(GlRenderSmokeTest, fog_goes_by_the_depth_of_each_pixel_even_on_a_long_flat_mesh) {
    ASSERT_TRUE(engine().LoadSceneNow("render_scene"));
    // The ground becomes a flat box (four corners on top, as the streets are) running 150 units
    // each way under a camera looking straight down from 12: its corners are deep in any fog, the
    // ground under the camera is as deep as the camera is high.
    GameObject* ground = GameObject::Find("Ground");
    ground->GetComponent<MeshRenderer>()->SetMesh(PrimitiveMesh::Box);
    ground->transform().SetLocalScale({30, 0.02f, 300});
    ground->transform().SetPosition({0, -0.01f, 0});
    GameObject::Find("Crate")->SetActive(false);
    const float lit = 0.3f + 0.7071f;
    struct Case {
        float start, end;
        float keep;  // the ground's own colour kept at depth 12
    };
    for (const Case& c : {Case{30, 75, 1.0f}, Case{10, 14, 0.5f}, Case{4, 8, 0.0f}}) {
        RenderSettings::SetFog(true, Color{0, 0, 1, 1}, c.start, c.end);
        Step(2);
        Capture();
        const auto mixed = [&](float own, float fog) { return (fog + (own - fog) * c.keep) * 255; };
        EXPECT_TRUE(Near(AtWorld({0, 0, -2.5f}), mixed(0.4f * lit, 0), mixed(0.6f * lit, 0), mixed(0.3f * lit, 1), 10))
            << "fog from " << c.start << " to " << c.end;
    }
}

TEST_F(GlRenderSmokeTest, overlays_draw_over_the_view_blended_clipped_and_textured) {
    const std::uint8_t red[4 * 4] = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    overlay_.texture = Graphics::CreateTexture(2, 2, red);
    Graphics::AddOverlay(&overlay_);
    Step();  // no camera: the clear colour is black
    Capture();
    EXPECT_TRUE(Near(At({30, 40}), 0, 255, 255, 1)) << "inside the clip";
    EXPECT_TRUE(Near(At({50, 40}), 0, 0, 0, 1)) << "clipped away";
    EXPECT_TRUE(Near(At({100, 40}), 128, 128, 128, 2)) << "half-transparent white over black";
    EXPECT_TRUE(Near(At({160, 40}), 255, 0, 0, 1)) << "textured";
    const std::uint8_t green[4] = {0, 255, 0, 255};
    Graphics::UpdateTexture(overlay_.texture, 1, 1, 1, 1, green);
    Graphics::UpdateTexture(overlay_.texture, 2, 2, 1, 1, green);  // outside: ignored, logged
    EXPECT_TRUE(Log::Contains("outside the texture"));
    Step();
    Capture();
    EXPECT_TRUE(Near(At({175, 25}), 0, 255, 0, 1)) << "the updated lower-right texel";
}

TEST_F(GlRenderSmokeTest, never_sleep_turns_the_screen_saver_off_and_reads_back) {
    Screen::SetSleepTimeout(Screen::kNeverSleep);
    EXPECT_EQ(Screen::sleepTimeout(), Screen::kNeverSleep);
    EXPECT_EQ(SDL_IsScreenSaverEnabled(), SDL_FALSE);
    Screen::SetSleepTimeout(Screen::kSystemSetting);
    EXPECT_EQ(SDL_IsScreenSaverEnabled(), SDL_TRUE);
    EXPECT_EQ(Screen::width(), 320);
    EXPECT_EQ(Screen::height(), 240);
}

}  // namespace
}  // namespace ot::test
