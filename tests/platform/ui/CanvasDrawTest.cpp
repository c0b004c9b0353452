// Canvas scaling, drawing order, and how images turn into triangles (fills, slices, sprites).
#include <algorithm>
#include <cmath>
#include <vector>

#include "UiFixture.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace ot::test {
namespace {

/// Area and bounds of every triangle in a draw list, in screen pixels.
struct Shape {
    float area = 0.0f;
    // The bounds start inside out, so the first vertex replaces both. An empty list leaves them
    // that way, which the fill amount of zero below expects.
    Vec2 lo{1e9f};
    Vec2 hi{-1e9f};
    Vec2 uvLo{1e9f};
    Vec2 uvHi{-1e9f};
    int triangles = 0;
};
// Walks the indices three at a time. It tests the winding as it goes, so each test that measures a
// list checks that too.
Shape Measure(const UiDrawList& list) {
    Shape s;
    for (std::size_t i = 0; i + 2 < list.indices.size(); i += 3) {
        const UiVertex& a = list.vertices[list.indices[i]];
        const UiVertex& b = list.vertices[list.indices[i + 1]];
        const UiVertex& c = list.vertices[list.indices[i + 2]];
        // Twice the signed area of the triangle, positive when its corners run counter-clockwise.
        const float cross = (b.position.x - a.position.x) * (c.position.y - a.position.y) -
                            (c.position.x - a.position.x) * (b.position.y - a.position.y);
        // The small allowance lets a triangle of no area pass despite rounding.
        EXPECT_GE(cross, -1e-3f) << "every triangle winds counter-clockwise";
        // Overlapping triangles are counted twice, so a shape that covers itself measures too
        // large.
        s.area += std::abs(cross) * 0.5f;
        for (const UiVertex* v : {&a, &b, &c}) {
            s.lo = glm::min(s.lo, v->position);
            s.hi = glm::max(s.hi, v->position);
            s.uvLo = glm::min(s.uvLo, v->uv);
            s.uvHi = glm::max(s.uvHi, v->uv);
        }
        ++s.triangles;
    }
    return s;
}

// The value r fills all four channels, alpha included: 255 gives opaque white, while 10 gives a
// nearly clear sprite.
std::shared_ptr<Sprite> SolidSprite(int w, int h, std::uint8_t r) {
    auto s = std::make_shared<Sprite>();
    s->width = w;
    s->height = h;
    // The cast comes first so that the whole product is computed as size_t.
    s->pixels.assign(static_cast<std::size_t>(w) * h * 4, r);
    return s;
}

/// A w x h sprite whose alpha is `alpha(x, y)` (texel column, row from the top), white elsewhere.
template <typename F>
std::shared_ptr<Sprite> AlphaSprite(int w, int h, F alpha) {
    auto s = SolidSprite(w, h, 255);
    for (int y = 0; y < h; ++y) {
        // Four bytes per texel with alpha last, hence the + 3; the colour bytes stay at 255.
        for (int x = 0; x < w; ++x) s->pixels[(static_cast<std::size_t>(y) * w + x) * 4 + 3] = alpha(x, y);
    }
    return s;
}

/// Twice the signed area of a polygon (counter-clockwise: positive).
float TwiceArea(const std::vector<Vec2>& poly) {
    float a = 0.0f;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const Vec2& p = poly[i];
        // The modulo joins the last corner to the first. For the unit square the four terms are 0,
        // 1, 1 and 0, which makes 2, twice its area.
        const Vec2& q = poly[(i + 1) % poly.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return a;
}

/// Whether p lies inside (or on) a counter-clockwise convex polygon.
bool Inside(const std::vector<Vec2>& poly, const Vec2& p) {
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const Vec2& a = poly[i];
        const Vec2& b = poly[(i + 1) % poly.size()];
        // The point must lie on the left of each edge. For the edge (0, 0) to (1, 0) and the point
        // (0.5, -0.1) the value is -0.1, so it is outside; the tolerance admits points on the edge
        // itself.
        if ((b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y) < -1e-5f) return false;
    }
    return true;
}

class CanvasDrawTest : public UiTest {
protected:
    /// An image of 100 x 100 with its lower-left corner at the screen origin.
    Image& Square(Canvas& canvas) {
        RectTransform& r = Widget("square", canvas, Vec2(0.0f), Vec2(0.0f), Vec2(0.0f), Vec2(100.0f), Vec2(0.0f));
        return r.gameObject().AddComponent<Image>();
    }
    // Returns the fixture's own list, which the next call clears and fills again. A reference kept
    // from an earlier call then shows the new drawing, so results are checked before drawing
    // again.
    const UiDrawList& Draw() {
        list_.Clear();
        Graphics::BuildOverlays(list_);
        return list_;
    }
    UiDrawList list_;
};

TEST_F(CanvasDrawTest, the_scale_factor_blends_width_and_height_ratios) {
    struct Case {
        float w, h, match, scale;
    };
    // Match 0 takes the width ratio, 1 takes the height ratio, and values between blend them as
    // powers: 1280 x 1440 has ratios 1 and 2, so 0.5 gives 1^0.5 * 2^0.5 = 1.414. A screen of no
    // width falls back to a scale of 1.
    for (const Case c : {Case{1280, 720, 0.0f, 1.0f}, Case{2560, 1440, 0.7f, 2.0f}, Case{1280, 1440, 0.0f, 1.0f},
                         Case{1280, 1440, 1.0f, 2.0f}, Case{1280, 1440, 0.5f, std::sqrt(2.0f)},
                         Case{800, 600, 0.5f, std::sqrt(0.625f * 600.0f / 720.0f)}, Case{0, 720, 0.0f, 1.0f}}) {
        EXPECT_NEAR(Canvas::ScaleFor(c.w, c.h, 1280, 720, c.match), c.scale, 1e-5f) << c.w << "x" << c.h;
    }
}

TEST_F(CanvasDrawTest, widgets_draw_in_hierarchy_order_and_canvases_by_sort_order) {
    Canvas& top = MakeCanvas("top");
    // This canvas is made first but has the higher sort order, so its red image must come last.
    top.SetSortOrder(5);
    Canvas& bottom = MakeCanvas("bottom");
    auto paint = [&](const std::string& name, Component& parent, Color c) -> Image& {
        Image& img = Widget(name, parent).gameObject().AddComponent<Image>();
        img.SetColor(c);
        return img;
    };
    paint("red", top, {1, 0, 0, 1});
    Image& blue = paint("blue", bottom, {0, 0, 1, 1});
    // A child of blue: it draws after its parent but before white, the parent's next visible
    // sibling.
    paint("green", blue, {0, 1, 0, 1});
    // An inactive object and, on the next line, a disabled component both leave no vertices.
    paint("hidden", blue, {1, 1, 0, 1}).gameObject().SetActive(false);
    paint("off", bottom, {0, 1, 1, 1}).SetEnabled(false);
    Image& last = paint("white", bottom, {1, 1, 1, 0.5f});

    const UiDrawList& list = Draw();
    std::vector<std::uint32_t> order;
    // Each plain image is one quad of four vertices, so every fourth vertex gives the colour of
    // one widget in drawing order.
    for (std::size_t i = 0; i < list.vertices.size(); i += 4) order.push_back(list.vertices[i].rgba);
    const std::vector<std::uint32_t> want = {Color{0, 0, 1, 1}.ToRgba8(), Color{0, 1, 0, 1}.ToRgba8(),
                                             Color{1, 1, 1, 0.5f}.ToRgba8(), Color{1, 0, 0, 1}.ToRgba8()};
    EXPECT_EQ(order, want);
    // Moving a widget to the end of its siblings brings it to the front.
    blue.transform().SetAsLastSibling();
    last.gameObject().SetActive(false);
    const UiDrawList& again = Draw();
    // With white hidden, three quads are left: blue, its child green, and red from the upper
    // canvas.
    ASSERT_EQ(again.vertices.size(), 12u);
    EXPECT_EQ(again.vertices[0].rgba, Color(0, 0, 1, 1).ToRgba8());
}

TEST_F(CanvasDrawTest, fill_amount_is_clamped_and_shapes_the_filled_part) {
    Canvas& canvas = MakeCanvas();
    Image& img = Square(canvas);
    img.SetType(ImageType::Filled);
    // An ordinary clamp would pass NaN through, because its comparisons are all false; here it
    // must come out as 0.
    for (const auto& [given, kept] : {std::pair{-0.5f, 0.0f}, {0.4f, 0.4f}, {1.7f, 1.0f}, {NAN, 0.0f}}) {
        img.SetFillAmount(given);
        EXPECT_FLOAT_EQ(img.fillAmount(), kept) << given;
    }
    struct Case {
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        float area;
        Vec2 lo, hi;
    };
    // The square covers 10000 square pixels, so the area is the amount times that. Horizontal
    // origin 0 fills from the left and 1 from the right. The first radial eighth is the triangle
    // (50, 50), (50, 0), (0, 0) with area 50 * 50 / 2 = 1250. An amount of zero draws nothing and
    // leaves the bounds as Measure started them.
    const Case cases[] = {
        {FillMethod::Horizontal, 0, true, 0.3f, 3000, {0, 0}, {30, 100}},
        {FillMethod::Horizontal, 1, true, 0.3f, 3000, {70, 0}, {100, 100}},
        {FillMethod::Vertical, 1, true, 0.25f, 2500, {0, 75}, {100, 100}},
        // Radial from the bottom: clockwise sweeps to the left first; eighths are exact triangles.
        {FillMethod::Radial360, 0, true, 0.125f, 1250, {0, 0}, {50, 50}},
        {FillMethod::Radial360, 0, false, 0.125f, 1250, {50, 0}, {100, 50}},
        {FillMethod::Radial360, 0, true, 0.375f, 3750, {0, 0}, {50, 100}},
        {FillMethod::Radial360, 2, true, 0.5f, 5000, {50, 0}, {100, 100}},
        {FillMethod::Radial360, 1, false, 0.875f, 8750, {0, 0}, {100, 100}},
        {FillMethod::Radial360, 3, true, 1.0f, 10000, {0, 0}, {100, 100}},
        {FillMethod::Radial360, 0, true, 0.0f, 0, {1e9f, 1e9f}, {-1e9f, -1e9f}},
    };
    // One image serves all cases, so each of them sets all four fill properties and inherits
    // nothing from the one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.method) << " origin " << c.origin << " amount "
                                        << c.amount);
        img.SetFillMethod(c.method);
        img.SetFillOrigin(c.origin);
        img.SetFillClockwise(c.clockwise);
        img.SetFillAmount(c.amount);
        const Shape s = Measure(Draw());
        EXPECT_NEAR(s.area, c.area, 0.5f);
        EXPECT_NEAR(s.lo.x, c.lo.x, 1e-3f);
        EXPECT_NEAR(s.lo.y, c.lo.y, 1e-3f);
        EXPECT_NEAR(s.hi.x, c.hi.x, 1e-3f);
        EXPECT_NEAR(s.hi.y, c.hi.y, 1e-3f);
    }
    // Texture coordinates follow the part shown (rows run from the top of the image).
    img.SetFillMethod(FillMethod::Vertical);
    img.SetFillOrigin(0);
    img.SetFillAmount(0.25f);
    const Shape s = Measure(Draw());
    // The bottom quarter of the image is its last rows, so v runs from 0.75 to 1.
    EXPECT_NEAR(s.uvLo.y, 0.75f, 1e-5f);
    EXPECT_NEAR(s.uvHi.y, 1.0f, 1e-5f);
}

TEST_F(CanvasDrawTest, sliced_images_keep_their_corners) {
    Canvas& canvas = MakeCanvas();
    Image& img = Square(canvas);
    img.SetSprite(SolidSprite(30, 30, 200));
    img.SetType(ImageType::Sliced);
    // Borders of 10 on a 30 x 30 sprite cut it into thirds both ways.
    img.SetBorder({10, 10, 10, 10});
    img.rectTransform()->SetSizeDelta({200, 100});
    const UiDrawList& list = Draw();
    // Three columns by three rows, and the quads share no vertices.
    ASSERT_EQ(list.vertices.size(), 9u * 4u);
    // The first quad is the lower-left corner: 10 x 10 pixels showing the sprite's lower-left third.
    EXPECT_EQ(list.vertices[0].position, Vec2(0, 0));
    EXPECT_EQ(list.vertices[2].position, Vec2(10, 10));
    EXPECT_NEAR(list.vertices[2].uv.x, 1.0f / 3.0f, 1e-5f);
    // v counts from the top, so the upper edge of the lower-left corner is at 1 - 10/30 = 2/3.
    EXPECT_NEAR(list.vertices[2].uv.y, 2.0f / 3.0f, 1e-5f);
    // The full area shows that the nine pieces meet without gaps or overlaps.
    EXPECT_NEAR(Measure(list).area, 200.0f * 100.0f, 0.5f);
    // Narrower than its borders: the corners shrink and still meet.
    img.rectTransform()->SetSizeDelta({10, 100});
    const UiDrawList& narrow = Draw();
    // The side borders ask for 20 pixels of a width of 10, so each is halved to 5. The height has
    // room, so the corner stays 10 high.
    EXPECT_EQ(narrow.vertices[2].position, Vec2(5, 10));
    EXPECT_NEAR(Measure(narrow).area, 10.0f * 100.0f, 0.5f);
}

TEST_F(CanvasDrawTest, sprites_upload_once_and_the_override_sprite_wins) {
    Canvas& canvas = MakeCanvas();
    Image& img = Square(canvas);
    auto icon = SolidSprite(4, 4, 10);
    auto gun = SolidSprite(8, 8, 20);
    img.SetSprite(icon);
    img.SetColor({1, 1, 1, 0.25f});
    // The first draw uploads the sprite and stores the texture's number in it.
    EXPECT_EQ(Draw().commands.back().texture, icon->textureId);
    EXPECT_NE(icon->textureId, 0u);
    EXPECT_EQ(Draw().vertices[0].rgba, (Color{1, 1, 1, 0.25f}).ToRgba8());
    img.SetOverrideSprite(gun);
    EXPECT_EQ(Draw().commands.back().texture, gun->textureId);
    // Clearing the override brings back the sprite set before, which was kept all along.
    img.SetOverrideSprite(nullptr);
    EXPECT_EQ(Draw().commands.back().texture, icon->textureId);
    // Four draws so far but two textures, one for each sprite.
    EXPECT_EQ(backend_.created, 2);
    EXPECT_EQ(backend_.textures.at(icon->textureId).rgba, icon->pixels);
    // Pixels that do not match the size are never read: plain colour instead.
    auto broken = SolidSprite(4, 4, 0);
    // The pixels hold 4 * 4 * 4 = 64 bytes, while the claimed 4 x 400 would need 6400.
    broken->height = 400;
    img.SetSprite(broken);
    EXPECT_EQ(Draw().commands.back().texture, 0u);
    // The engine takes its textures with it.
    engine_.reset();
    EXPECT_TRUE(backend_.textures.empty());
    // The sprite is shared and outlives the engine, so its number is reset and no longer names a
    // texture that is gone.
    EXPECT_EQ(icon->textureId, 0u);
}

TEST_F(CanvasDrawTest, a_sprite_with_clear_margins_is_drawn_inside_an_outline_round_every_texel_that_can_show) {
    struct Case {
        const char* name;
        std::shared_ptr<Sprite> sprite;
        bool trimmed;    // drawn by an outline rather than the quad
        float maxShare;  // of the quad's area the outline may cover
    };
    const Case cases[] = {
        {"a soft disc",
         AlphaSprite(64, 64,
                     [](int x, int y) {
                         const float d = std::hypot(x + 0.5f - 32.0f, y + 0.5f - 32.0f);
                         // Alpha is 200 inside and falls to zero over the last texel before radius
                         // 31: at a distance of 30.5 it is 0.5 * 200 = 100.
                         return static_cast<std::uint8_t>(std::clamp(31.0f - d, 0.0f, 1.0f) * 200.0f);
                     }),
         true, 0.85f},
        {"a dot in a corner", AlphaSprite(32, 32, [](int x, int y) { return x >= 26 && y < 4 ? 255 : 0; }), true, 0.1f},
        {"a box with round corners", AlphaSprite(64, 64, [](int, int) { return 128; }), false, 1.0f},
        {"an icon filling its square", SolidSprite(16, 16, 255), false, 1.0f},
    };
    Canvas& canvas = MakeCanvas();
    Image& img = Square(canvas);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Sprite& s = *c.sprite;
        const std::vector<Vec2>& outline = s.visibleOutline();
        // An empty outline means that the sprite is drawn as the plain quad.
        EXPECT_EQ(!outline.empty(), c.trimmed);
        EXPECT_FALSE(s.fullyTransparent());
        if (outline.empty()) continue;
        EXPECT_GT(TwiceArea(outline), 0.0f) << "counter-clockwise";
        // The outline is in units of the sprite, from 0 to 1 on each axis, so half of TwiceArea is
        // directly its share of the quad.
        EXPECT_LE(TwiceArea(outline) * 0.5f, c.maxShare);
        // Bilinear filtering reads a texel for any point within a texel of its centre.
        for (int y = 0; y < s.height; ++y) {
            for (int x = 0; x < s.width; ++x) {
                if (s.pixels[(static_cast<std::size_t>(y) * s.width + x) * 4 + 3] == 0) continue;
                // The texel's centre is at 0.5, and one texel around it reaches from -0.5 to 1.5.
                // The outline is convex, so testing the four corners covers the whole square.
                for (const Vec2 corner : {Vec2(-0.5f, -0.5f), Vec2(1.5f, -0.5f), Vec2(1.5f, 1.5f), Vec2(-0.5f, 1.5f)}) {
                    // Rows run from the top while the outline's y runs up, hence the flip. The
                    // clamp keeps the reach within the image: for the last of 32 columns, (31 +
                    // 1.5) / 32 = 1.016 becomes 1.
                    const Vec2 p = glm::clamp(Vec2((x + corner.x) / s.width, 1.0f - (y + corner.y) / s.height),
                                              Vec2(0.0f), Vec2(1.0f));
                    ASSERT_TRUE(Inside(outline, p)) << "texel " << x << "," << y;
                }
            }
        }
        // Drawn, the outline spans the image's rectangle with the texture coordinates of its place.
        img.SetSprite(c.sprite);
        const UiDrawList& list = Draw();
        const Shape shape = Measure(list);
        // The image is 100 x 100 pixels, so a share of the unit square times 10000 is the area
        // drawn.
        EXPECT_NEAR(shape.area, TwiceArea(outline) * 0.5f * 100.0f * 100.0f, 1.0f);
        for (const UiVertex& v : list.vertices) {
            // The image starts at the screen's origin, so coordinates follow from position alone:
            // a vertex at (25, 40) must have uv (0.25, 0.6).
            EXPECT_NEAR(v.uv.x, v.position.x / 100.0f, 1e-4f);
            EXPECT_NEAR(v.uv.y, 1.0f - v.position.y / 100.0f, 1e-4f);
        }
    }
}

TEST_F(CanvasDrawTest, an_image_or_a_text_that_cannot_show_adds_no_triangles) {
    Canvas& canvas = MakeCanvas();
    Image& img = Square(canvas);
    img.SetColor({1, 0, 0, 0});
    EXPECT_TRUE(Draw().indices.empty()) << "a clear colour";
    img.SetColor({1, 0, 0, 0.5f});
    EXPECT_EQ(Measure(Draw()).triangles, 2);
    img.SetSprite(AlphaSprite(8, 8, [](int, int) { return 0; }));
    EXPECT_TRUE(img.sprite()->fullyTransparent());
    EXPECT_TRUE(Draw().indices.empty()) << "a sprite without alpha";
    // Without a sprite the half-clear colour shows again, so the image's two triangles are the
    // base for the counts below.
    img.SetSprite(nullptr);
    RectTransform& label = Widget("label", canvas, Vec2(0.5f), Vec2(0.5f), Vec2(0.0f), Vec2(300, 60));
    Text& text = label.gameObject().AddComponent<Text>();
    // A carries an opaque colour of its own and B takes the text's colour, so one string tests
    // both kinds of glyph.
    text.SetText("<color=#ff0000ff>A</color>B");
    text.SetColor({1, 1, 1, 0});
    EXPECT_EQ(Measure(Draw()).triangles, 2) << "only the image: a glyph's own colour keeps the text's alpha";
    text.SetColor({1, 1, 1, 1});
    // Two visible glyphs add two triangles each; the tags themselves draw nothing.
    EXPECT_EQ(Measure(Draw()).triangles, 2 + 4);
}

}  // namespace
}  // namespace ot::test
