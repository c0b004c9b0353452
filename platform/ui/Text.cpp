#include "platform/ui/Text.h"

#include "platform/core/GameObject.h"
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
        .Field("lineSpacing", &Text::lineSpacing_);
}

void Text::SetText(std::string text) {
    text_ = std::move(text);
}

void Text::SetFontSize(int size) {
    fontSize_ = size;
}

void Text::EnsureLayout(float pixelScale, const Rect& rect) {
    UiSystem& ui = UiSystem::Get();
    Font& font = ui.font();
    const TextStyle style{fontSize_, pixelScale, alignment_, richText_, lineSpacing_};
    if (laidOut_ && laidText_ == text_ && laidStyle_ == style && laidRect_ == rect &&
        laidFontSerial_ == ui.fontSerial() && laidAtlasGeneration_ == font.atlas().generation()) {
        return;
    }
    layout_.Build(text_, style, rect, font);
    laidOut_ = true;
    laidText_ = text_;
    laidStyle_ = style;
    laidRect_ = rect;
    laidFontSerial_ = ui.fontSerial();
    laidAtlasGeneration_ = layout_.atlasGeneration();
}

const TextLayout& Text::layout() {
    const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
    const RectTransform* r = rectTransform();
    EnsureLayout(canvas != nullptr ? canvas->scaleFactor() : 1.0f, r != nullptr ? r->rect() : Rect{});
    return layout_;
}

void Text::PrepareDraw(Canvas& canvas) {
    EnsureLayout(canvas.scaleFactor(), LaidOutRect());
}

void Text::Draw(UiDrawList& out, const Vec4& clip, Canvas&) {
    const auto& glyphs = layout_.glyphs();
    if (glyphs.empty()) return;
    out.SetState(UiSystem::Get().font().atlas().Texture(), clip);
    const Mat4& m = transform().localToWorldMatrix();
    const std::uint32_t base = DrawRgba(color_);
    for (const LaidGlyph& g : glyphs) {
        std::uint32_t rgba = base;
        if (g.ownColor) {
            Color c = g.color;
            c.a *= color_.a;
            rgba = DrawRgba(c);
        }
        const Vec2 corners[4] = {ToScreen(m, g.min), ToScreen(m, {g.max.x, g.min.y}), ToScreen(m, g.max),
                                 ToScreen(m, {g.min.x, g.max.y})};
        const Vec2 uvs[4] = {{g.uv.x, g.uv.w}, {g.uv.z, g.uv.w}, {g.uv.z, g.uv.y}, {g.uv.x, g.uv.y}};
        out.AddQuad(corners, uvs, rgba);
    }
}

}  // namespace ot
