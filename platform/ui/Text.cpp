/*
 * Turns a string into positioned glyphs and draws them as quads. EnsureLayout gets the translated
 * string from shownText and rebuilds layout_ only when an input differs from the last build; both
 * PrepareDraw and layout() go through it. Draw uses layout_ as it stands, so PrepareDraw has to
 * come first. Setters just store values, and the work waits until a layout or the shown text is
 * asked for.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/i18n/Localization.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/UiSystem.h"

namespace ot {

Text::Text() = default;

void Text::Reflect(TypeBuilder<Text>& t) {
    t.Base<Graphic>()
        .Field("text", &Text::text_)
        .Field("fontSize", &Text::fontSize_)
        .Field("alignment", &Text::alignment_)
        .Field("richText", &Text::richText_)
        .Field("lineSpacing", &Text::lineSpacing_)
        .Field("bestFit", &Text::bestFit_)
        .Field("minFontSize", &Text::minFontSize_)
        .Field("wrap", &Text::wrap_);
}

const std::string& Text::shownText() {
    // Steady frames compare two numbers; a SetText of the same text changes nothing further.
    Localization& l10n = Localization::Get();
    if (!shownDirty_ && shownVersion_ == l10n.version()) return shown_;
    shownDirty_ = false;
    if (shownVersion_ != l10n.version() || shownSource_ != text_) {
        l10n.TranslateInto(text_, shown_);
        shownSource_.assign(text_);
        shownVersion_ = l10n.version();
        // Lets EnsureLayout notice new text by comparing a number instead of the whole string.
        ++shownSerial_;
    }
    return shown_;
}

bool Text::Fits(const TextLayout& layout, const Rect& rect) {
    const Vec2 need = layout.preferredSize();
    return need.x <= rect.width + ui::kOverflowTolerance && need.y <= rect.height + ui::kOverflowTolerance;
}

// Judges the finished layout, so with best fit on, it reports text that is still too large after
// shrinking.
bool Text::Overflows() {
    const RectTransform* r = rectTransform();
    return !Fits(layout(), r != nullptr ? r->rect() : Rect{});
}

int Text::shownFontSize() {
    layout();
    return shownFontSize_;
}

void Text::SetText(std::string text) {
    text_ = std::move(text);
    shownDirty_ = true;
}

// Needs no dirty flag: the size is part of the style that EnsureLayout compares.
void Text::SetFontSize(int size) {
    fontSize_ = size;
}

void Text::EnsureLayout(float pixelScale, const Rect& rect) {
    UiSystem& ui = UiSystem::Get();
    Font& font = ui.font();
    const TextStyle style{fontSize_, pixelScale, alignment_, richText_, lineSpacing_, wrap_};
    const std::string& shown = shownText();
    // Folds both best fit settings into one value to compare, so a changed minimum size forces no
    // rebuild while best fit is off.
    const int fitFloor = bestFit_ ? minFontSize_ : -1;
    if (laidOut_ && laidSerial_ == shownSerial_ && laidStyle_ == style && laidFitFloor_ == fitFloor &&
        laidRect_ == rect && laidFontSerial_ == ui.fontSerial() && laidAtlasGeneration_ == font.atlas().generation()) {
        return;
    }
    layout_.Build(shown, style, rect, font);
    shownFontSize_ = fontSize_;
    // Best fit: jump down by the overflow ratio (text scales with its size), then step.
    TextStyle smaller = style;
    for (int tries = 0;
         bestFit_ && tries < ui::kBestFitTries && smaller.fontSize > minFontSize_ && !Fits(layout_, rect); ++tries) {
        const Vec2 need = layout_.preferredSize();
        float ratio = 1.0f;
        if (need.x > rect.width && need.x > 0.0f) ratio = std::min(ratio, rect.width / need.x);
        if (need.y > rect.height && need.y > 0.0f) {
            // Wrapped lines also shorten as the size drops: the area scales with the square.
            const float r = rect.height / need.y;
            // Text 160 wide in a width of 100 gives 0.625, so size 40 drops to 25. Wrapped text
            // 200 high in a height of 50 gives the square root of 0.25, so 40 drops to 20 rather
            // than 10.
            ratio = std::min(ratio, wrap_ && need.x <= rect.width ? std::sqrt(r) : r);
        }
        const int jump = static_cast<int>(std::floor(static_cast<float>(smaller.fontSize) * ratio));
        // Each round drops at least one size, even if the ratio rounds to 1, and never goes below
        // the minimum.
        smaller.fontSize = std::max(minFontSize_, std::min(smaller.fontSize - 1, jump));
        layout_.Build(shown, smaller, rect, font);
        shownFontSize_ = smaller.fontSize;
    }
    laidOut_ = true;
    laidSerial_ = shownSerial_;
    // Stores the requested style, not the shrunken one; otherwise a shrunken text would never
    // match and would be rebuilt on each call.
    laidStyle_ = style;
    laidFitFloor_ = fitFloor;
    laidRect_ = rect;
    laidFontSerial_ = ui.fontSerial();
    laidAtlasGeneration_ = layout_.atlasGeneration();
}

const TextLayout& Text::layout() {
    const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
    const RectTransform* r = rectTransform();
    // Works outside a draw too: without a canvas the scale is 1, and without a rectangle the text
    // is laid out in an empty one.
    EnsureLayout(canvas != nullptr ? canvas->scaleFactor() : 1.0f, r != nullptr ? r->rect() : Rect{});
    return layout_;
}

void Text::PrepareDraw(Canvas& canvas) {
    EnsureLayout(canvas.scaleFactor(), LaidOutRect());
}

void Text::Draw(UiDrawList& out, const Vec4& clip, Canvas&) {
    const auto& glyphs = layout_.glyphs();
    if (glyphs.empty()) return;
    const std::uint32_t base = DrawRgba(color_);
    // A glyph's own colour only thins the text's alpha: a text that cannot show is not drawn.
    if ((base >> 24) == 0) return;
    out.SetState(UiSystem::Get().font().atlas().Texture(), clip);
    const Mat4& m = transform().localToWorldMatrix();
    for (const LaidGlyph& g : glyphs) {
        std::uint32_t rgba = base;
        if (g.ownColor) {
            Color c = g.color;
            // The glyph keeps its own colour but fades with the text: 0.5 of its own times 0.5
            // gives 0.25.
            c.a *= color_.a;
            rgba = DrawRgba(c);
        }
        const Vec2 corners[4] = {ToScreen(m, g.min), ToScreen(m, {g.max.x, g.min.y}), ToScreen(m, g.max),
                                 ToScreen(m, {g.min.x, g.max.y})};
        // Same corner order as above, from the lower left round to the upper left; the lower
        // corners take uv.w and the upper ones uv.y.
        const Vec2 uvs[4] = {{g.uv.x, g.uv.w}, {g.uv.z, g.uv.w}, {g.uv.z, g.uv.y}, {g.uv.x, g.uv.y}};
        out.AddQuad(corners, uvs, rgba);
    }
}

}  // namespace ot
