#pragma once
// A widget that draws a string: any Unicode text (Chinese included), size, colour, alignment,
// line breaks and simple rich text.

#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiTuning.h"

namespace ot {

/// Glyphs come from the interface's font (UiSystem::font), rasterised at fontSize times the
/// canvas scale, so they are pixel-sharp on any screen; the widget's own scale (a tween that
/// grows the gold counter) scales the drawn quads. Text that does not fit its rectangle still
/// draws (it overflows around the alignment point); lines break at "\n" and, with `wrap`, at
/// the rectangle's width. With `bestFit` a text that would not fit is drawn smaller, down to
/// `minFontSize`. See TextLayout for the rich-text tags. A rich-text colour replaces the text
/// colour but keeps its alpha, so fades reach every part.
///
/// `text` is the text as written (content and code write Chinese originals); what is drawn is
/// its lookup in the current language (Localization), made again when the language changes,
/// so a switch shows at once. A text already in the player's language passes unchanged.
class Text final : public Graphic {
public:
    Text();

    /// The text as written (the Chinese original).
    const std::string& text() const { return text_; }
    void SetText(std::string text);
    /// The text as drawn: `text` in the current language.
    const std::string& shownText();
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size);
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) { alignment_ = a; }
    bool richText() const { return richText_; }
    void SetRichText(bool v) { richText_ = v; }
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float v) { lineSpacing_ = v; }
    bool bestFit() const { return bestFit_; }
    void SetBestFit(bool v) { bestFit_ = v; }
    int minFontSize() const { return minFontSize_; }
    void SetMinFontSize(int size) { minFontSize_ = size; }
    bool wrap() const { return wrap_; }
    void SetWrap(bool v) { wrap_ = v; }
    /// The size the text is drawn at (below fontSize when best fit shrank it).
    int shownFontSize();
    /// True when the laid-out text passes its rectangle (what a player would see spill or be cut).
    bool Overflows();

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
    static bool Fits(const TextLayout& layout, const Rect& rect);

    std::string text_;
    int fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool richText_ = true;
    float lineSpacing_ = 1.0f;
    bool bestFit_ = false;
    int minFontSize_ = ui::kDefaultMinFontSize;
    bool wrap_ = false;

    // The lookup of text_ and the language version it was made in.
    std::string shown_;
    std::string shownSource_;
    std::uint32_t shownVersion_ = 0;  // 0: never looked up (fields written by a data file)
    std::uint64_t shownSerial_ = 0;   // counts changes of shown_
    bool shownDirty_ = true;
    int shownFontSize_ = 14;

    // What the cached layout was made from.
    TextLayout layout_;
    bool laidOut_ = false;
    std::uint64_t laidSerial_ = 0;
    TextStyle laidStyle_;
    int laidFitFloor_ = -1;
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
