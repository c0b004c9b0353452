#pragma once
// Turns a string (UTF-8, optional rich-text tags) into glyph quads placed in a rectangle.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Math.h"
#include "platform/ui/RectTransform.h"

namespace ot {

class Font;

/// Where a text sits in its rectangle.
enum class TextAnchor : std::uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

/// How a text is laid out.
struct TextStyle {
    int fontSize = 14;        // in canvas units
    float pixelScale = 1.0f;  // screen pixels per canvas unit: glyphs are rasterised at this density
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    float lineSpacing = 1.0f;  // times the font's line height
    bool wrap = false;         // break lines that would pass the rectangle's width
    bool operator==(const TextStyle&) const = default;
};

/// One glyph quad in the text's local space (canvas units, the widget's pivot at the origin).
struct LaidGlyph {
    Vec2 min{0.0f};
    Vec2 max{0.0f};
    Vec4 uv{0.0f};  // u0, v0 (top-left), u1, v1 in the atlas
    Color color;    // from a <color> tag, when ownColor
    bool ownColor = false;
    bool box = false;
    char32_t character = 0;
};

/// Lines break at "\n" ("\r" is ignored) and, with `wrap`, where a line would pass the
/// rectangle's width: after a space, or before a Chinese character (not before its punctuation);
/// a word longer than the width stays whole. Rich text: <b>...</b> (bold) and
/// <color=#rrggbb>...</color> or #rrggbbaa, nested; anything else between < and > is shown as
/// written. Malformed UTF-8 shows U+FFFD. Blanks take room but make no quad.
class TextLayout {
public:
    /// Lays `text` out in `rect` (local space), rasterising missing glyphs into the font's atlas.
    void Build(std::string_view text, const TextStyle& style, const Rect& rect, Font& font);

    const std::vector<LaidGlyph>& glyphs() const { return glyphs_; }
    /// Width of the longest line and height of all lines, in canvas units.
    Vec2 preferredSize() const { return preferred_; }
    int lineCount() const { return lineCount_; }
    /// The atlas generation the quads' texture coordinates were made for.
    std::uint32_t atlasGeneration() const { return atlasGeneration_; }

    /// Decodes one UTF-8 character at `i` and moves past it; U+FFFD for a malformed sequence.
    static char32_t NextCodepoint(std::string_view s, std::size_t& i);

private:
    struct Line {
        std::size_t first;  // index into glyphs_
        float width;        // pixels
    };
    bool Pass(std::string_view text, const TextStyle& style, const Rect& rect, Font& font);

    std::vector<LaidGlyph> glyphs_;
    std::vector<Line> lines_;
    std::vector<Color> colorStack_;
    std::vector<float> penX_;
    Vec2 preferred_{0.0f};
    int lineCount_ = 0;
    std::uint32_t atlasGeneration_ = 0;
};

}  // namespace ot
