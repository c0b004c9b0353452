#pragma once
// A widget that draws a string: any Unicode text (Chinese included), size, colour, alignment,
// line breaks and simple rich text.

#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"

namespace ot {

/// Glyphs come from the interface's font (UiSystem::font), rasterised at fontSize times the
/// canvas scale, so they are pixel-sharp on any screen; the widget's own scale (a tween that
/// grows the gold counter) scales the drawn quads. Text that does not fit its rectangle still
/// draws (it overflows around the alignment point); lines break only at "\n". See TextLayout
/// for the rich-text tags. A rich-text colour replaces the text colour but keeps its alpha, so
/// fades reach every part.
class Text final : public Graphic {
public:
    Text();

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size);
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) { alignment_ = a; }
    bool richText() const { return richText_; }
    void SetRichText(bool v) { richText_ = v; }
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float v) { lineSpacing_ = v; }

    /// The layout as it would be drawn now (laid out on demand).
    const TextLayout& layout();
    /// Size the text needs, in canvas units.
    float preferredWidth() { return layout().preferredSize().x; }
    float preferredHeight() { return layout().preferredSize().y; }

    void PrepareDraw(Canvas& canvas) override;
    void Draw(UiDrawList& out, const Vec4& clip, Canvas& canvas) override;

    static void Reflect(TypeBuilder<Text>& t);

private:
    void EnsureLayout(float pixelScale, const Rect& rect);

    std::string text_;
    int fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool richText_ = true;
    float lineSpacing_ = 1.0f;

    // What the cached layout was made from.
    TextLayout layout_;
    bool laidOut_ = false;
    std::string laidText_;
    TextStyle laidStyle_;
    Rect laidRect_;
    std::uint32_t laidFontSerial_ = 0;
    std::uint32_t laidAtlasGeneration_ = 0;
};

template <>
struct EnumNames<TextAnchor> {
    static constexpr std::pair<const char*, TextAnchor> kNames[] = {
        {"upperLeft", TextAnchor::UpperLeft},       {"upperCenter", TextAnchor::UpperCenter},
        {"upperRight", TextAnchor::UpperRight},     {"middleLeft", TextAnchor::MiddleLeft},
        {"middleCenter", TextAnchor::MiddleCenter}, {"middleRight", TextAnchor::MiddleRight},
        {"lowerLeft", TextAnchor::LowerLeft},       {"lowerCenter", TextAnchor::LowerCenter},
        {"lowerRight", TextAnchor::LowerRight}};
};

}  // namespace ot
