// Texts through the real font: glyphs rasterised into the atlas, rich text, lines, alignment,
// scaling, and what happens without a font.
#include <cmath>

#include "UiFixture.h"
#include "platform/i18n/Localization.h"
#include "platform/i18n/MoWriter.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace ot::test {
namespace {

// NextCodepoint moves i forward itself, which is why the loop has no step. It must consume at
// least one byte even on malformed input, or this would never end.
std::u32string Decode(const std::string& s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) out.push_back(TextLayout::NextCodepoint(s, i));
    return out;
}

// Tests build widgets with MakeText, change them through their setters, then call Draw and compare
// three views of the result: the text's own layout, the draw list, and the font's atlas.
class TextTest : public UiTest {
protected:
    // The canvas is made on the first call and shared by the later texts of the test. Both anchors
    // are the canvas centre and the offset is zero, so several texts lie on top of one another;
    // tests tell them apart by creation order or through the returned reference.
    Text& MakeText(const std::string& s, int size = 14, Vec2 box = {400, 100}) {
        if (canvas_ == nullptr) canvas_ = &MakeCanvas();
        Text& t = Widget("text" + std::to_string(++count_), *canvas_, Vec2(0.5f), Vec2(0.5f), Vec2(0.0f), box)
                      .gameObject()
                      .AddComponent<Text>();
        t.SetText(s);
        t.SetFontSize(size);
        return t;
    }
    // Returns the one list_ member, cleared and refilled on each call. A reference kept from an
    // earlier Draw therefore shows the newest frame, and values to be compared across frames must
    // be copied out first.
    const UiDrawList& Draw() {
        list_.Clear();
        Graphics::BuildOverlays(list_);
        return list_;
    }
    Font& font() { return UiSystem::Get().font(); }
    /// Ink in a glyph's atlas cell: all of it, and the inner half (empty for a hollow box).
    std::pair<int, int> Ink(const GlyphInfo& g) const {
        const GlyphAtlas& atlas = UiSystem::Get().font().atlas();
        int all = 0;
        int inner = 0;
        for (int y = 0; y < g.height; ++y) {
            for (int x = 0; x < g.width; ++x) {
                // Counts a texel as ink from half coverage up, so faint smoothed edges don't add
                // to the totals.
                if (atlas.CoverageAt(g.x + x, g.y + y) < 128) continue;
                ++all;
                // Both bounds are strict: in a cell 20 wide, x from 6 to 14 counts as inner. A
                // thin outline along the cell's border adds to the full count and leaves this one
                // at zero.
                if (x > g.width / 4 && x < g.width * 3 / 4 && y > g.height / 4 && y < g.height * 3 / 4) ++inner;
            }
        }
        return {all, inner};
    }

    // Null until the first MakeText, so a test that parents its own widget to the canvas has to
    // make a text before that.
    Canvas* canvas_ = nullptr;
    int count_ = 0;
    UiDrawList list_;
};

// Follows two strings from layout to atlas to uploaded texture, then uses the glyph count to show
// that a bitmap is made once per character and size.
TEST_F(TextTest, chinese_glyphs_are_rasterised_into_the_atlas_on_demand) {
    ASSERT_TRUE(font().loaded()) << "the font file " << OT_FONT_FILE << " is needed (fonts-wqy-microhei)";
    const std::string title = "游戏结束";
    const std::string content = "生存时间奖励 [12]金币";
    MakeText(title, 24);
    MakeText(content, 20);
    const UiDrawList& list = Draw();
    const GlyphAtlas& atlas = font().atlas();
    // The sizes must repeat those given to MakeText, because glyphs are looked up by character,
    // pixel size and weight.
    for (const auto& [s, px] : {std::pair{title, 24}, {content, 20}}) {
        for (char32_t c : Decode(s)) {
            if (c == U' ') continue;
            // FindGlyph looks up without creating, so a null here means that Draw did not
            // rasterise the character.
            const GlyphInfo* g = font().FindGlyph(c, px, false);
            ASSERT_NE(g, nullptr) << static_cast<std::uint32_t>(c);
            EXPECT_FALSE(g->box);
            const auto [all, inner] = Ink(*g);
            EXPECT_GT(all, 4);
            // The inner check is kept to characters such as 游 (0x6E38). Brackets and digits lie
            // below the bound, and a narrow shape like '[' may rightly have nothing in its middle.
            if (c > 0x2E80) {
                EXPECT_GT(inner, 0) << "a real glyph, not an empty box: " << static_cast<std::uint32_t>(c);
            }
        }
    }
    // Every glyph quad samples inked texels, and the texture holds them too.
    ASSERT_FALSE(list.commands.empty());
    const TextureHandle texture = list.commands.back().texture;
    ASSERT_EQ(backend_.textures.count(texture), 1u);
    const auto& uploaded = backend_.textures.at(texture);
    int quads = 0;
    // A quad is four vertices in a row, and v and v + 2 are opposite corners, so the mean of their
    // uv is the middle of the glyph's cell.
    for (std::size_t v = 0; v < list.vertices.size(); v += 4, ++quads) {
        const Vec2 uvMid = (list.vertices[v].uv + list.vertices[v + 2].uv) * 0.5f;
        int ink = 0;
        const int cx = static_cast<int>(uvMid.x * static_cast<float>(atlas.width()));
        const int cy = static_cast<int>(uvMid.y * static_cast<float>(atlas.height()));
        // Searches 7 by 7 texels around the middle, since the exact centre of a real glyph can be
        // blank, as it is in 口.
        for (int dy = -3; dy <= 3; ++dy) {
            for (int dx = -3; dx <= 3; ++dx) {
                // The upload has four bytes per texel in row order, and the + 3 picks alpha. With
                // a width of 512, texel (10, 2) has its alpha at (2 * 512 + 10) * 4 + 3 = 4139.
                const std::size_t i = (static_cast<std::size_t>(cy + dy) * uploaded.width + (cx + dx)) * 4 + 3;
                ink += uploaded.rgba[i] > 0 ? 1 : 0;
            }
        }
        EXPECT_GT(ink, 0) << "quad " << quads;
    }
    EXPECT_EQ(quads, 4 + 12);  // every character but the blank
    // Laying out the same characters again adds nothing.
    const std::size_t glyphs = font().glyphCount();
    // The title's four characters already exist at size 24, so only the content's twelve and its
    // blank are new at this size.
    MakeText(title + content, 24);
    Draw();
    EXPECT_EQ(font().glyphCount(), glyphs + 13);  // the content's characters (and blank) at the title's size
    Draw();
    EXPECT_EQ(font().glyphCount(), glyphs + 13);
}

// Growing must keep the old bitmaps where they are and also refresh uv values computed for the
// smaller width. The test forces growth with many large glyphs and checks both.
TEST_F(TextTest, the_atlas_grows_and_keeps_what_it_holds) {
    Text& first = MakeText("游", 48);
    Draw();
    // Copied by value, so the comparisons after the growth use the cell the glyph was first given.
    const GlyphInfo before = *font().FindGlyph(U'游', 48, false);
    std::vector<std::uint8_t> cell;
    for (int y = 0; y < before.height; ++y) {
        for (int x = 0; x < before.width; ++x) cell.push_back(font().atlas().CoverageAt(before.x + x, before.y + y));
    }
    const int startWidth = font().atlas().width();
    std::string many;
    // Writes 400 consecutive code points as three-byte UTF-8. The first, 0x4E00, becomes E4 B8 80.
    // The range ends before 游 (0x6E38), so the glyph under test is not requested again here.
    for (char32_t c = 0x4E00; c < 0x4E00 + 400; ++c) {
        many += static_cast<char>(0xE0 | (c >> 12));
        many += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        many += static_cast<char>(0x80 | (c & 0x3F));
    }
    // At 48 pixels, 400 glyphs need roughly 400 * 48 * 48, or 920,000 texels. The text is far
    // wider than its box, which doesn't matter as wrapping is off.
    MakeText(many, 48, {4000, 100});
    const UiDrawList& list = Draw();
    EXPECT_GT(font().atlas().width(), startWidth);
    std::vector<std::uint8_t> after;
    for (int y = 0; y < before.height; ++y) {
        for (int x = 0; x < before.width; ++x) after.push_back(font().atlas().CoverageAt(before.x + x, before.y + y));
    }
    EXPECT_EQ(after, cell);
    // The first text was laid out again for the new size: its quad still points at its glyph.
    ASSERT_FALSE(first.layout().glyphs().empty());
    // A uv is a fraction of the atlas width, so it has to change when the atlas grows: a cell at x
    // = 100 has 0.195 in a width of 512 and 0.098 in 1024. Multiplying by the current width gives
    // back the cell's x only if the uv was recomputed.
    EXPECT_NEAR(first.layout().glyphs()[0].uv.x * static_cast<float>(font().atlas().width()),
                static_cast<float>(before.x), 1e-2f);
    const auto atlasWidth = static_cast<float>(font().atlas().width());
    // The first text was created first, so its quad opens the list; corner 3 lies on the glyph's
    // left edge.
    EXPECT_NEAR(list.vertices[3].uv.x * atlasWidth, static_cast<float>(before.x), 1e-2f);
    EXPECT_EQ(backend_.textures.at(list.commands.back().texture).width, font().atlas().width());
}

// The last tag has no valid colour, so it is expected to stay in the text as plain characters
// while the well-formed tags vanish.
TEST_F(TextTest, rich_text_colours_and_bold) {
    Text& t = MakeText("<color=#ff0000>生存</color>时间<b>奖励</b><color=#zz>", 20);
    t.SetColor({1, 1, 1, 0.5f});
    const UiDrawList& list = Draw();
    const auto& glyphs = t.layout().glyphs();
    std::u32string shown;
    for (const LaidGlyph& g : glyphs) shown.push_back(g.character);
    EXPECT_EQ(shown, U"生存时间奖励<color=#zz>");
    EXPECT_TRUE(glyphs[0].ownColor);
    EXPECT_FALSE(glyphs[2].ownColor);
    EXPECT_EQ(list.vertices[0].rgba, (Color{1, 0, 0, 0.5f}).ToRgba8());  // the tag's colour, the text's alpha
    // Vertex 8 starts the third quad, 时, the first character after the closing colour tag.
    EXPECT_EQ(list.vertices[8].rgba, (Color{1, 1, 1, 0.5f}).ToRgba8());
    const GlyphInfo* regular = font().FindGlyph(U'奖', 20, false);
    const GlyphInfo* bold = font().FindGlyph(U'奖', 20, true);
    ASSERT_NE(bold, nullptr);
    EXPECT_EQ(regular, nullptr);  // only the bold form was needed
    // Glyph, unlike FindGlyph, makes the missing bitmap, which gives a regular form to weigh the
    // bold one against.
    const GlyphInfo plain = font().Glyph(U'奖', 20, false);
    EXPECT_GT(Ink(*bold).first, Ink(plain).first);
    // Without rich text the tags are characters like any other.
    t.SetRichText(false);
    // No Draw comes between the setter and this read, so layout() itself has to notice the change
    // and lay out again.
    EXPECT_EQ(t.layout().glyphs()[0].character, U'<');
}

// Glyph positions are in the rectangle's own space, with the origin at its centre and y pointing
// up. The 300 by 200 box thus runs from -150 to 150 and from -100 to 100.
TEST_F(TextTest, lines_break_at_newlines_and_follow_the_alignment) {
    Text& t = MakeText("口口\n口", 20, {300, 200});  // the rectangle spans 490..790 x 260..460
    const float lineHeight = font().Metrics(20).lineHeight;
    for (TextAnchor a : {TextAnchor::UpperLeft, TextAnchor::MiddleCenter, TextAnchor::LowerRight}) {
        t.SetAlignment(a);
        const auto& g = t.layout().glyphs();
        ASSERT_EQ(g.size(), 3u);
        ASSERT_EQ(t.layout().lineCount(), 2);
        EXPECT_NEAR(g[0].min.y - g[2].min.y, lineHeight, 1.01f);  // the second line one line lower
        const Vec2 size = t.layout().preferredSize();
        EXPECT_NEAR(size.x, 40.0f, 2.0f);
        const float rectLeft = -150.0f;
        const float rectTop = 100.0f;
        if (a == TextAnchor::UpperLeft) {
            EXPECT_NEAR(g[0].min.x, rectLeft, 3.0f);
            EXPECT_NEAR(g[2].min.x, rectLeft, 3.0f);
            EXPECT_LT(g[0].max.y, rectTop + 0.5f);
            EXPECT_GT(g[0].max.y, rectTop - 10.0f);
        } else if (a == TextAnchor::MiddleCenter) {
            EXPECT_NEAR((g[0].min.x + g[1].max.x) * 0.5f, 0.0f, 2.0f);  // each line centred
            EXPECT_NEAR((g[2].min.x + g[2].max.x) * 0.5f, 0.0f, 2.0f);
            EXPECT_NEAR((g[0].max.y + g[2].min.y) * 0.5f, 0.0f, 4.0f);  // the block centred
        } else {
            EXPECT_NEAR(g[1].max.x, 150.0f, 3.0f);
            EXPECT_NEAR(g[2].max.x, 150.0f, 3.0f);
            EXPECT_GT(g[2].min.y, -100.0f - 0.5f);
            EXPECT_LT(g[2].min.y, -100.0f + 10.0f);
        }
    }
}

// Two kinds of scaling are told apart: a transform's scale stretches the existing bitmaps, while a
// larger screen asks for new ones.
TEST_F(TextTest, scaling_the_transform_or_the_screen_scales_the_text) {
    Text& t = MakeText("金币", 20);
    const UiDrawList& one = Draw();
    // Width and left edge are copied now because the next Draw refills the list that one refers
    // to.
    const float width = one.vertices[1].position.x - one.vertices[0].position.x;
    const float left = one.vertices[0].position.x;
    const std::size_t glyphs = font().glyphCount();
    t.transform().SetLocalScale({1.5f, 1.5f, 1.0f});  // the gold counter's tween
    const UiDrawList& grown = Draw();
    EXPECT_NEAR(grown.vertices[1].position.x - grown.vertices[0].position.x, width * 1.5f, 1e-3f);
    // 640 is the middle of the 1280 wide screen, where the pivot lies. A left edge at 620 would
    // move to 610, as its distance of 20 grows to 30.
    EXPECT_NEAR(grown.vertices[0].position.x - 640.0f, (left - 640.0f) * 1.5f, 1e-3f);  // about the pivot
    EXPECT_EQ(font().glyphCount(), glyphs);                                             // the same bitmaps, stretched
    // A bigger screen rasterises at the density of its pixels.
    t.transform().SetLocalScale(Vec3(1.0f));
    // 1920 / 1280 is 1.5, so size 20 is looked up as 30 pixels below.
    SetScreen(1920, 1080);
    Draw();
    EXPECT_NE(font().FindGlyph(U'金', 30, false), nullptr);
}

TEST_F(TextTest, without_a_font_texts_still_lay_out_as_boxes) {
    UiSystem::Get().SetFontFile("/nonexistent/fonts/missing.ttc");
    Text& t = MakeText("游戏 ok", 20);
    Draw();
    // The second frame shows that the failed load is reported once and not again per frame.
    Draw();
    EXPECT_EQ(Log::Count(LogLevel::Error), 1u);
    EXPECT_TRUE(Log::Contains("/nonexistent/fonts/missing.ttc", LogLevel::Error));
    const auto& g = t.layout().glyphs();
    // Five characters give four boxes, since the blank makes none: indices 0 and 1 are Chinese, 2
    // and 3 are Latin.
    ASSERT_EQ(g.size(), 4u);
    for (const LaidGlyph& q : g) EXPECT_TRUE(q.box);
    EXPECT_NEAR(g[1].min.x - g[0].min.x, 20.0f, 1.0f);  // a Chinese box is square
    EXPECT_NEAR(g[3].min.x - g[2].min.x, 10.0f, 1.0f);  // a Latin one narrow
    const auto [all, inner] = Ink(font().Glyph(U'游', 20, false));
    EXPECT_GT(all, 0);
    EXPECT_EQ(inner, 0);  // hollow
}

TEST_F(TextTest, malformed_text_never_reads_out_of_bounds) {
    // Covers invalid lead bytes, a sequence cut off by the end, an overlong form, a surrogate,
    // unclosed and unbalanced tags, an embedded zero and a value of 0x110000, one past the Unicode
    // limit. The zero needs the explicit length of 3, or the string would stop after "a".
    const std::string bad[] = {"\xff\xfe",
                               "abc\xe6\xb8",
                               "\xe6\xb8\xb8\xc0\xaf",
                               "\xed\xa0\x80",
                               "<color=#ff0000",
                               "<b><b></b></b></b></color>",
                               std::string("a\0b", 3),
                               "\xf4\x90\x80\x80"};
    for (const std::string& s : bad) {
        Text& t = MakeText(s);
        Draw();
        for (const LaidGlyph& g : t.layout().glyphs()) EXPECT_LE(g.character, 0x10FFFFu);
    }
    // A sequence that is malformed as a whole (overlong, a surrogate) is one replacement character.
    EXPECT_EQ(Decode("\xe6\xb8\xb8\xc0\xaf"), U"游\uFFFD");
    EXPECT_EQ(Decode("\xed\xa0\x80"), U"\uFFFD");
    // The broken sequence ends before the z, which must survive: decoding may not swallow a byte
    // that doesn't continue the character.
    EXPECT_EQ(Decode("\xe6\xb8z"), U"\uFFFDz");
}

// The widget keeps the original string and looks up the shown one, so a language switch needs no
// call on the widget.
TEST_F(TextTest, draws_its_text_in_the_current_language_and_follows_a_switch_at_once) {
    Text& ok = MakeText("确定", 20);
    Text& number = MakeText("100", 20);
    Draw();
    EXPECT_EQ(ok.shownText(), "确定");
    const int chineseGlyphs = static_cast<int>(ok.layout().glyphs().size());
    // The entry with the empty key is the catalogue's header, which states the character set; the
    // second is the only real translation.
    Localization::Get().UseCatalog(
        "en", *MoCatalog::Parse(MoWriter::Build({{"", "charset=UTF-8"}, {"确定", "Confirm"}}), "en.mo"));
    Draw();
    EXPECT_EQ(ok.text(), "确定") << "the original stays what the widget holds";
    EXPECT_EQ(ok.shownText(), "Confirm");
    // One glyph for each letter of "Confirm", which shows that the layout followed the switch as
    // well as the string.
    EXPECT_EQ(static_cast<int>(ok.layout().glyphs().size()), 7);
    EXPECT_EQ(number.shownText(), "100");
    // "100" has no entry in the catalogue either, yet a plain number is not recorded as a missing
    // translation.
    EXPECT_TRUE(Localization::Get().misses().empty());
    ok.SetText("开始游戏");
    EXPECT_EQ(ok.shownText(), "开始游戏") << "a text without translation shows its original";
    EXPECT_EQ(Localization::Get().misses().count("开始游戏"), 1u);
    ok.SetText("确定");
    Localization::Get().SetLanguage("zh");
    Draw();
    EXPECT_EQ(ok.shownText(), "确定");
    EXPECT_EQ(static_cast<int>(ok.layout().glyphs().size()), chineseGlyphs);
}

// The second case can be worked out: its 25 Chinese characters at 20 need 500 units without the
// commas, and twelve fill a line of 240, so three lines result. The single long word stays on one
// line, because it offers no place to break.
TEST_F(TextTest, wrapping_breaks_at_spaces_or_between_chinese_characters_within_the_width) {
    ASSERT_TRUE(font().loaded());
    struct Case {
        std::string text;
        int lines;
    };
    const Case cases[] = {{"Word is, a few weak and helpless townsfolk are still trapped here.", 3},
                          {"根据情报,这个小镇还有多名被困弱小,可怜又无助普通市民", 3},
                          {"short", 1},
                          {"Unbreakablewordlongerthanthewholebox", 1},
                          {"one two\nthree", 2}};
    for (const Case& c : cases) {
        Text& t = MakeText(c.text, 20, {240, 200});
        t.SetWrap(true);
        Draw();
        EXPECT_EQ(t.layout().lineCount(), c.lines) << c.text;
        // One-line cases are left out of the width checks, since the unbreakable word is allowed
        // to run past the box.
        if (c.lines > 1) {
            EXPECT_LE(t.preferredWidth(), 240.5f) << c.text;
            for (const LaidGlyph& g : t.layout().glyphs()) {
                EXPECT_GE(g.min.x, t.rectTransform()->rect().x - 0.5f) << c.text;
                EXPECT_LE(g.max.x, t.rectTransform()->rect().x + 240.5f) << c.text;
            }
        }
    }
    Text& plain = MakeText("Word is, a few weak and helpless townsfolk are still trapped here.", 20, {240, 200});
    Draw();
    EXPECT_EQ(plain.layout().lineCount(), 1) << "without wrap, lines break only at new-line characters";
    EXPECT_TRUE(plain.Overflows());
}

// Four texts cover the outcomes: one fits as asked, one shrinks until it fits, one stops at its
// minimum and still spills, and one combines shrinking with wrapping.
TEST_F(TextTest, best_fit_shrinks_a_text_that_would_spill_and_leaves_one_that_fits) {
    ASSERT_TRUE(font().loaded());
    Text& fits = MakeText("购买", 24, {120, 40});
    fits.SetBestFit(true);
    Text& longer = MakeText("Rocket Launcher", 24, {120, 40});
    longer.SetBestFit(true);
    Text& floor = MakeText("A caption far too long for this little button", 24, {120, 40});
    floor.SetBestFit(true);
    floor.SetMinFontSize(12);
    Text& wrapped = MakeText("Survival reward: [12] gold and more words", 24, {200, 60});
    wrapped.SetBestFit(true);
    wrapped.SetWrap(true);
    Draw();
    EXPECT_EQ(fits.shownFontSize(), 24);
    EXPECT_FALSE(longer.Overflows());
    EXPECT_LT(longer.shownFontSize(), 24);
    EXPECT_GE(longer.shownFontSize(), 12) << "it jumps close to the size that fits, not to the floor";
    EXPECT_EQ(floor.shownFontSize(), 12) << "never below the minimum, even if it still spills";
    EXPECT_TRUE(floor.Overflows());
    EXPECT_FALSE(wrapped.Overflows());
    EXPECT_GT(wrapped.layout().lineCount(), 1);
    // Tests from above that the fit isn't needlessly small: if the wrapped text settled at 15, the
    // same words at a fixed 18 must spill from the same box.
    Text& larger = MakeText("Survival reward: [12] gold and more words", wrapped.shownFontSize() + 3, {200, 60});
    larger.SetWrap(true);
    Draw();
    EXPECT_TRUE(larger.Overflows()) << "best fit keeps close to the largest size that fits, at "
                                    << wrapped.shownFontSize();
    EXPECT_EQ(fits.fontSize(), 24) << "the asked size is kept";
}

// Skipping the triangles must not skip layout or rasterising, so that rectangles and glyph counts
// match those of a drawn frame.
TEST_F(TextTest, a_frame_nobody_draws_still_lays_out_and_rasterises_but_makes_no_triangles) {
    ASSERT_TRUE(font().loaded()) << "the font file " << OT_FONT_FILE << " is needed (fonts-wqy-microhei)";
    // The switch is static state of Graphics, so a destructor restores it even when a failed
    // ASSERT leaves the test early.
    struct GeometryBack {
        ~GeometryBack() { Graphics::SetOverlayGeometryWanted(true); }
    } back;
    MakeText("游戏结束", 24);
    RectTransform& edge = Widget("edge", *canvas_, Vec2(1.0f, 0.5f), Vec2(1.0f, 0.5f), Vec2(-50.0f, 0.0f));
    edge.gameObject().AddComponent<Image>();
    const std::size_t glyphs = font().glyphCount();

    Graphics::SetOverlayGeometryWanted(false);
    SetScreen(1600, 900);  // the canvas scales by 1.25
    const UiDrawList& hidden = Draw();
    EXPECT_TRUE(hidden.vertices.empty());
    EXPECT_TRUE(hidden.commands.empty());
    EXPECT_EQ(font().glyphCount(), glyphs + 4) << "the glyphs are made as for a drawn frame";
    // With a scale of 1600 / 1280 = 1.25, the centre is at 1600 - 50 * 1.25 = 1537.5 and the
    // default side of 100 becomes 125. That puts the left edge at 1475 and the lower one at 450 -
    // 62.5 = 387.5.
    ExpectRect(edge.worldRect(), 1475.0f, 387.5f, 125.0f, 125.0f);

    Graphics::SetOverlayGeometryWanted(true);
    const UiDrawList& shown = Draw();
    EXPECT_EQ(shown.vertices.size(), (4u + 1u) * 4u) << "four glyphs and the image";
    // The hidden frame already made the four glyphs at this scale, so the drawn one adds none.
    EXPECT_EQ(font().glyphCount(), glyphs + 4);
    ExpectRect(edge.worldRect(), 1475.0f, 387.5f, 125.0f, 125.0f);
}

}  // namespace
}  // namespace ot::test
