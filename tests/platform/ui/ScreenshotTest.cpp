// A panel with a Chinese title, a radial cooldown fill and a button, rendered to pixels: once by
// a small software rasteriser of the draw list, once by the offscreen GL backend. Both check that the title's glyphs
// are real glyphs, not empty boxes.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include "platform/render/GlRenderBackend.h"
#include "platform/render/RenderConfig.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/Sprite.h"
#include "support/OffscreenGl.h"

namespace ot::test {
namespace {

/// An RGBA picture, top row first, read with the screen's lower-left origin.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    // The y flip lives here: in a picture 720 rows high, y = 0 reads row 719. The result points at
    // the first of the pixel's four bytes, and x and y must lie inside the picture because nothing
    // is checked.
    const std::uint8_t* At(int x, int y) const {
        return &rgba[(static_cast<std::size_t>(height - 1 - y) * width + x) * 4];
    }
    // Adds up the red, green and blue differences and leaves alpha out. The sum has to exceed 60,
    // so a difference of 20 in all three channels still counts as the same colour.
    bool Differs(int x, int y, const std::uint8_t* background) const {
        const std::uint8_t* p = At(x, y);
        return std::abs(p[0] - background[0]) + std::abs(p[1] - background[1]) + std::abs(p[2] - background[2]) > 60;
    }
};

/// Draws a draw list the way the GL backend does (alpha blending, nearest texels, scissor clip),
/// with the textures the test backend keeps.
Picture Rasterise(const UiDrawList& list, const SizedBackend& textures, int w, int h) {
    Picture pic{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4, 0)};
    // The buffer starts as zeros, so setting just the alpha bytes gives opaque black to draw on.
    for (std::size_t i = 3; i < pic.rgba.size(); i += 4) pic.rgba[i] = 255;
    for (const UiDrawCommand& cmd : list.commands) {
        const SizedBackend::Texture* tex = nullptr;
        // Texture 0 means vertex colour alone. For other ids, at() throws if the test backend
        // holds no such texture.
        if (cmd.texture != 0) tex = &textures.textures.at(cmd.texture);
        // Comparing k + 2 with the end drops an incomplete last triangle and avoids an unsigned
        // subtraction that would wrap for a count below 2.
        for (std::uint32_t k = cmd.firstIndex; k + 2 < cmd.firstIndex + cmd.indexCount; k += 3) {
            const UiVertex& a = list.vertices[list.indices[k]];
            const UiVertex& b = list.vertices[list.indices[k + 1]];
            const UiVertex& c = list.vertices[list.indices[k + 2]];
            // Twice the signed area. The sign is kept on purpose: dividing the edge values by it
            // makes the weights positive inside the triangle for either winding.
            const float area = (b.position.x - a.position.x) * (c.position.y - a.position.y) -
                               (c.position.x - a.position.x) * (b.position.y - a.position.y);
            // A triangle without area covers no pixels, and the weights below would divide by
            // nearly zero.
            if (std::abs(area) < 1e-6f) continue;
            // The clip is stored as x, y, width and height, so the upper corner has to be derived
            // before the bounding box can be cut to it.
            const Vec2 clipLo(cmd.clip.x, cmd.clip.y);
            const Vec2 clipHi = clipLo + Vec2(cmd.clip.z, cmd.clip.w);
            const Vec2 lo = glm::max(glm::min(a.position, glm::min(b.position, c.position)), clipLo);
            const Vec2 hi = glm::min(glm::max(a.position, glm::max(b.position, c.position)), clipHi);
            const int y0 = std::max(0, static_cast<int>(lo.y));
            const int y1 = std::min(h, static_cast<int>(std::ceil(hi.y)));
            const int x0 = std::max(0, static_cast<int>(lo.x));
            const int x1 = std::min(w, static_cast<int>(std::ceil(hi.x)));
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) {
                    // Coverage is decided at the pixel's centre, hence the half.
                    const Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                    auto edge = [](const Vec2& u, const Vec2& v, const Vec2& q) {
                        return (v.x - u.x) * (q.y - u.y) - (q.x - u.x) * (v.y - u.y);
                    };
                    // Each weight comes from the edge opposite its corner. The third is the
                    // remainder, so the three add up to one, and a negative weight means the
                    // centre lies outside.
                    const float wa = edge(b.position, c.position, p) / area;
                    const float wb = edge(c.position, a.position, p) / area;
                    const float wc = 1.0f - wa - wb;
                    if (wa < 0 || wb < 0 || wc < 0) continue;
                    float src[4];
                    // The first corner's colour serves the whole triangle, without interpolation.
                    // Red sits in the lowest byte, matching the channel order of the picture.
                    for (int ch = 0; ch < 4; ++ch) src[ch] = static_cast<float>((a.rgba >> (8 * ch)) & 0xFF) / 255.0f;
                    if (tex != nullptr) {
                        const Vec2 uv = a.uv * wa + b.uv * wb + c.uv * wc;
                        // A uv of exactly 1 would give a column equal to the width; the clamp
                        // brings it back to the last texel.
                        const int tx = std::clamp(static_cast<int>(uv.x * tex->width), 0, tex->width - 1);
                        const int ty = std::clamp(static_cast<int>(uv.y * tex->height), 0, tex->height - 1);
                        const std::uint8_t* t = &tex->rgba[(static_cast<std::size_t>(ty) * tex->width + tx) * 4];
                        for (int ch = 0; ch < 4; ++ch) src[ch] *= static_cast<float>(t[ch]) / 255.0f;
                    }
                    std::uint8_t* d = &pic.rgba[(static_cast<std::size_t>(h - 1 - y) * w + x) * 4];
                    // Alpha is not written, so the picture stays opaque. White at alpha 0.5 over
                    // black gives 127.5, which rounds to 128.
                    for (int ch = 0; ch < 3; ++ch) {
                        const float blended = src[ch] * 255.0f * src[3] + d[ch] * (1.0f - src[3]);
                        d[ch] = static_cast<std::uint8_t>(std::lround(blended));
                    }
                }
            }
        }
    }
    return pic;
}

// BuildPanel has to run before CheckPicture, which reads the glyph boxes from title_ and relies on
// the panel's fixed place on a 1280 x 720 screen.
class ScreenshotTest : public UiTest {
protected:
    /// The panel: a dark box, a white Chinese title, a green cooldown ring filled to three quarters
    /// from the top (clockwise), and a blue button.
    void BuildPanel() {
        Canvas& canvas = MakeCanvas();
        // Centred on 640, 360, the panel covers x 340 to 940 and y 160 to 560. The sample points
        // in CheckPicture depend on these numbers.
        RectTransform& panel = Widget("panel", canvas, Vec2(0.5f), Vec2(0.5f), {0, 0}, {600, 400});
        panel_ = &panel;
        panel.gameObject().AddComponent<Image>().SetColor({0.15f, 0.15f, 0.2f, 1.0f});
        RectTransform& title = Widget("title", panel, {0, 1}, {1, 1}, {0, -20}, {0, 80}, {0.5f, 1});
        title_ = &title.gameObject().AddComponent<Text>();
        title_->SetText("游戏结束");
        title_->SetFontSize(56);
        title_->SetAlignment(TextAnchor::MiddleCenter);
        RectTransform& cooldown = Widget("cooldown", panel, Vec2(0.5f), Vec2(0.5f), {0, 0}, {120, 120});
        fill_ = &cooldown.gameObject().AddComponent<Image>();
        fill_->SetColor({0, 1, 0, 1});
        fill_->SetType(ImageType::Filled);
        fill_->SetFillMethod(FillMethod::Radial360);
        fill_->SetFillOrigin(2);
        fill_->SetFillAmount(0.75f);
        // Anchored to the middle of the panel's lower edge and raised by 20, the button covers x
        // 540 to 740 and y 180 to 240.
        RectTransform& ok = Widget("ok", panel, {0.5f, 0}, {0.5f, 0}, {0, 20}, {200, 60}, {0.5f, 0});
        ok.gameObject().AddComponent<Image>().SetColor({0.1f, 0.3f, 1.0f, 1.0f});
        ok.gameObject().AddComponent<Button>();
    }

    /// The checks on any rendering of the panel.
    void CheckPicture(const Picture& pic) {
        const std::uint8_t* background = pic.At(5, 5);
        // Four glyphs, each with ink in its middle: real strokes, not a hollow box.
        const auto& glyphs = title_->layout().glyphs();
        // A fatal assertion leaves only this method; the calling test carries on with its own next
        // line.
        ASSERT_EQ(glyphs.size(), 4u);
        const Mat4& m = title_->transform().localToWorldMatrix();
        for (const LaidGlyph& g : glyphs) {
            EXPECT_FALSE(g.box);
            // Glyph boxes are in the title's local space; its matrix turns them into screen
            // pixels, which the picture is indexed by.
            const Vec2 lo(m * Vec4(g.min, 0, 1));
            const Vec2 hi(m * Vec4(g.max, 0, 1));
            const Vec2 size = hi - lo;
            int ink = 0;
            int middle = 0;
            for (int y = static_cast<int>(lo.y); y < static_cast<int>(hi.y); ++y) {
                for (int x = static_cast<int>(lo.x); x < static_cast<int>(hi.x); ++x) {
                    // Ink is measured against the pixel two columns left of the glyph's box in the
                    // same row. The corner sample would not do: in the software picture the panel
                    // itself differs from black by 38 + 38 + 51 = 127 and would count as ink.
                    if (!pic.Differs(x, y, pic.At(static_cast<int>(lo.x) - 2, y))) continue;
                    ++ink;
                    // The position within the box runs from 0 to 1 each way. An empty-box glyph
                    // has ink near its border only, so it would leave the middle count at zero.
                    const Vec2 f = (Vec2(static_cast<float>(x), static_cast<float>(y)) - lo) / size;
                    if (f.x > 0.3f && f.x < 0.7f && f.y > 0.3f && f.y < 0.7f) ++middle;
                }
            }
            const auto code = static_cast<std::uint32_t>(g.character);
            // At least 8 percent of the box must be covered: a 50 x 50 glyph needs more than 200
            // ink pixels.
            EXPECT_GT(ink, static_cast<int>(size.x * size.y * 0.08f)) << "glyph " << code;
            EXPECT_GT(middle, 0) << "glyph " << code;
        }
        // The ring (centred at 640, 360, radius 60) is filled clockwise from the top for three
        // quarters: the upper-right, lower-right and lower-left quarters, not the upper-left.
        auto green = [&](int x, int y) { return pic.At(x, y)[1] > 200 && pic.At(x, y)[0] < 60; };
        // The samples lie 30 pixels from the centre both ways, well inside the image and away from
        // the borders between quarters, so soft edges cannot decide the result.
        EXPECT_TRUE(green(640 + 30, 360 + 30));
        EXPECT_TRUE(green(640 + 30, 360 - 30));
        EXPECT_TRUE(green(640 - 30, 360 - 30));
        EXPECT_FALSE(green(640 - 30, 360 + 30));
        // The button, and the panel around it.
        EXPECT_GT(pic.At(640, 160 + 30)[2], 200);
        EXPECT_TRUE(pic.Differs(640 - 250, 360, background));
        EXPECT_FALSE(pic.Differs(10, 700, background));
    }

    // These pointers are null until BuildPanel sets them. They do not own the widgets and must not
    // be used after engine_ is reset.
    RectTransform* panel_ = nullptr;
    Text* title_ = nullptr;
    Image* fill_ = nullptr;
};

TEST_F(ScreenshotTest, the_software_picture_of_a_panel_shows_real_glyphs) {
    ASSERT_TRUE(UiSystem::Get().font().loaded()) << "the font file " << OT_FONT_FILE << " is needed";
    BuildPanel();
    UiDrawList list;
    Graphics::BuildOverlays(list);
    CheckPicture(Rasterise(list, backend_, 1280, 720));
}

TEST_F(ScreenshotTest, the_offscreen_gl_frame_of_a_panel_shows_real_glyphs) {
    std::unique_ptr<GlRenderBackend> gl = StartOffscreenGl(1280, 720);
    if (gl == nullptr) GTEST_SKIP() << "no offscreen GL context on this machine: " << GlRenderBackend::lastError();
    // Installed before the panel is built, so its textures belong to this backend. Skipping above
    // happens earlier, when there is nothing to put back.
    Graphics::SetBackend(gl.get());
    BuildPanel();
    engine_->Step(1);  // the render system draws the scene and the overlays
    Picture pic;
    ASSERT_TRUE(gl->ReadFrame(pic.rgba, pic.width, pic.height));
    CheckPicture(pic);
    engine_.reset();  // textures go while their backend is still installed
    // The local gl is destroyed when the test returns, so the fixture's backend must be installed
    // again before that.
    Graphics::SetBackend(&backend_);
}

/// The largest difference of any colour channel between two pictures of the same size.
int LargestDifference(const Picture& a, const Picture& b) {
    int most = 0;
    // The loop stops at the shorter picture, so an empty one yields 0; the tests check the result
    // of ReadFrame separately.
    for (std::size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); ++i) {
        // Every fourth byte is alpha and is skipped. The bytes are promoted to int before
        // subtracting, so 10 - 200 gives -190 and not a wrapped value.
        if (i % 4 != 3) most = std::max(most, std::abs(a.rgba[i] - b.rgba[i]));
    }
    return most;
}

TEST_F(ScreenshotTest, an_interface_that_holds_still_is_laid_over_the_frame_from_its_layer_unchanged) {
    std::unique_ptr<GlRenderBackend> gl = StartOffscreenGl(1280, 720);
    if (gl == nullptr) GTEST_SKIP() << "no offscreen GL context on this machine: " << GlRenderBackend::lastError();
    Graphics::SetBackend(gl.get());
    BuildPanel();
    // A translucent widget over others, so the layer's blending shows if it is wrong.
    RectTransform& veil = Widget("veil", *panel_, Vec2(0.5f), Vec2(0.5f), {-200, 60}, {150, 150});
    // The veil covers x 365 to 515 and y 345 to 495, short of the ring that starts at 580. The
    // panel sample at 390, 360 falls under it and must still differ from the background.
    veil.gameObject().AddComponent<Image>().SetColor({1, 0.2f, 0.2f, 0.35f});
    auto frame = [&] {
        engine_->Step(1);
        Picture pic;
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(gl->ReadFrame(pic.rgba, pic.width, pic.height));
        return pic;
    };
    const Picture straight = frame();
    EXPECT_GT(gl->lastFrameStats().overlayCommands, 0) << "a new interface is drawn straight";
    Picture kept;
    for (int i = 0; i < render_config::kOverlayLayerAfterFrames + 1; ++i) kept = frame();
    EXPECT_EQ(gl->lastFrameStats().overlayCommands, 0) << "a still interface comes from its layer";
    // Two steps out of 255 leave room for rounding on the way through the layer.
    EXPECT_LE(LargestDifference(straight, kept), 2);
    CheckPicture(kept);
    // A change is drawn straight at once, and shows.
    title_->SetText("继续游戏");
    const Picture changed = frame();
    EXPECT_GT(gl->lastFrameStats().overlayCommands, 0);
    EXPECT_GT(LargestDifference(kept, changed), 60);
    for (int i = 0; i < render_config::kOverlayLayerAfterFrames + 1; ++i) kept = frame();
    EXPECT_EQ(gl->lastFrameStats().overlayCommands, 0);
    // Compared with the changed picture, so a layer still holding the old title would fail here:
    // the two titles differ by more than 60 somewhere.
    EXPECT_LE(LargestDifference(changed, kept), 2);
    engine_.reset();  // textures go while their backend is still installed
    Graphics::SetBackend(&backend_);
}

TEST_F(ScreenshotTest, a_round_sprite_drawn_by_its_outline_changes_the_pixels_its_whole_quad_would) {
    std::unique_ptr<GlRenderBackend> gl = StartOffscreenGl(320, 240);
    if (gl == nullptr) GTEST_SKIP() << "no offscreen GL context on this machine: " << GlRenderBackend::lastError();
    Graphics::SetBackend(gl.get());
    auto disc = std::make_shared<Sprite>();
    disc->width = disc->height = 32;
    disc->pixels.assign(32 * 32 * 4, 255);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const float d = std::hypot(x + 0.5f - 16.0f, y + 0.5f - 16.0f);
            // Green rises from 0 to 248 across the disc, so a shift in texture coordinates would
            // change the colours too, not just the rim.
            disc->pixels[(static_cast<std::size_t>(y) * 32 + x) * 4 + 1] = static_cast<std::uint8_t>(x * 8);
            // Alpha is 230 up to a distance of 14.5 from the centre and 0 from 15.5 on; at 15 it
            // is 115. This one-texel ramp is the soft rim.
            disc->pixels[(static_cast<std::size_t>(y) * 32 + x) * 4 + 3] =
                static_cast<std::uint8_t>(std::clamp(15.5f - d, 0.0f, 1.0f) * 230.0f);
        }
    }
    ASSERT_FALSE(disc->visibleOutline().empty());
    Canvas& canvas = MakeCanvas();
    // The reference resolution equals the screen, so a canvas unit is one pixel and the quads
    // drawn by hand below can use the same numbers.
    canvas.SetReferenceResolution(320, 240);
    RectTransform& back = Widget("back", canvas, Vec2(0.0f), Vec2(1.0f), {0, 0}, {0, 0});
    back.gameObject().AddComponent<Image>().SetColor({0.2f, 0.3f, 0.9f, 1.0f});
    // Magnified and shrunk: both filter across the disc's soft rim.
    const Rect places[] = {{20, 20, 170, 170}, {230, 150, 21, 21}};
    for (const Rect& r : places) {
        RectTransform& w = Widget("disc", canvas, Vec2(0.0f), Vec2(0.0f), {r.x, r.y}, {r.width, r.height}, Vec2(0.0f));
        Image& img = w.gameObject().AddComponent<Image>();
        img.SetSprite(disc);
        // Being translucent, the disc would show any pixel that its outline's triangles covered
        // twice.
        img.SetColor({1, 1, 1, 0.9f});
    }
    engine_->Step(1);
    Picture outlined;
    ASSERT_TRUE(gl->ReadFrame(outlined.rgba, outlined.width, outlined.height));
    // The same picture with whole quads, drawn by hand.
    UiDrawList quads;
    // The huge clip rectangle takes in the whole frame, so nothing is cut off.
    quads.SetState(0, Vec4(0, 0, 1e9f, 1e9f));
    quads.AddQuad(Vec4(0, 0, 320, 240), Vec4(0, 0, 1, 1), Color{0.2f, 0.3f, 0.9f, 1.0f}.ToRgba8());
    // The sprite's own texture id is used again, so both pictures sample the same texels.
    quads.SetState(disc->textureId, Vec4(0, 0, 1e9f, 1e9f));
    for (const Rect& r : places) {
        quads.AddQuad(Vec4(r.x, r.y, r.width, r.height), Vec4(0, 0, 1, 1), Color{1, 1, 1, 0.9f}.ToRgba8());
    }
    RenderFrame plain;
    // The frame only points to the list, so quads must stay alive until DrawFrame is done.
    plain.overlay = &quads;
    gl->DrawFrame(plain);
    Picture whole;
    ASSERT_TRUE(gl->ReadFrame(whole.rgba, whole.width, whole.height));
    EXPECT_LE(LargestDifference(outlined, whole), 2);
    // This is the centre of the large disc. Green comes to roughly 116 there, against about 76 for
    // the blue background alone, so two equally empty pictures cannot pass.
    EXPECT_GT(outlined.At(105, 105)[1], 100) << "the disc shows";
    engine_.reset();
    Graphics::SetBackend(&backend_);
}

}  // namespace
}  // namespace ot::test
