/*
 * Turns UTF-8 text into glyph quads in two stages: a walk over the characters that places glyphs
 * along a pen, in pixels from their line's own origin, then a placement that aligns the lines in
 * the rectangle and divides by the pixel scale. Build runs Pass, and runs it again when the font's
 * atlas was cleared while glyphs were being fetched. Tags and line breaks are settled during the
 * walk, so the second stage needs just the first glyph and width of a line. Pass clears the glyph,
 * line and colour vectors first, so no layout state carries over.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Font.h"

namespace ot {

namespace {

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#rrggbb" or "#rrggbbaa".
bool ParseHexColor(std::string_view s, Color& out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    std::uint8_t bytes[4] = {255, 255, 255, 255};
    // Alpha stays 255 unless a fourth pair is given: "#ff8000" fills bytes 0, 1 and 2 from i = 1,
    // 3 and 5.
    for (std::size_t i = 1; i + 1 < s.size(); i += 2) {
        const int hi = Hex(s[i]);
        const int lo = Hex(s[i + 1]);
        if (hi < 0 || lo < 0) return false;
        bytes[i / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    out = Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}

// Length of a known tag at the start of `s` (and its effect on the state), or 0 for plain text.
std::size_t ParseTag(std::string_view s, int& bold, std::vector<Color>& colors) {
    if (s.starts_with("<b>")) {
        ++bold;
        return 3;
    }
    if (s.starts_with("</b>")) {
        // Held at zero so a stray closing tag cannot cancel a later <b>.
        bold = std::max(0, bold - 1);
        return 4;
    }
    if (s.starts_with("</color>")) {
        if (!colors.empty()) colors.pop_back();
        return 8;
    }
    constexpr std::string_view kOpen = "<color=";
    if (s.starts_with(kOpen)) {
        const std::size_t end = s.find('>', kOpen.size());
        Color c;
        // A colour that does not parse falls through to 0, so "<color=red>" is drawn as written.
        if (end != std::string_view::npos && ParseHexColor(s.substr(kOpen.size(), end - kOpen.size()), c)) {
            colors.push_back(c);
            return end + 1;
        }
    }
    return 0;
}

// Column and row of an anchor as fractions: 0 left / upper, 0.5 centre / middle, 1 right / lower.
float ColumnOf(TextAnchor a) {
    // Relies on the enum's row-by-row order: MiddleRight is 5, so 5 % 3 = 2 gives column 1, and 5
    // / 3 = 1 gives row 0.5.
    return static_cast<float>(static_cast<int>(a) % 3) * 0.5f;
}
float RowOf(TextAnchor a) {
    return static_cast<float>(static_cast<int>(a) / 3) * 0.5f;
}

// Characters a wrapped line may break before: ideographs, kana and Hangul, not CJK punctuation.
bool BreaksBefore(char32_t c) {
    return (c >= 0x3040 && c <= 0x30ff) || (c >= 0x3400 && c <= 0x4dbf) || (c >= 0x4e00 && c <= 0x9fff) ||
           (c >= 0xac00 && c <= 0xd7af) || (c >= 0xf900 && c <= 0xfaff) || (c >= 0x20000 && c <= 0x2ffff);
}

}  // namespace

// Needs i < s.size(), and moves i by at least one byte even on bad input, so a caller's loop ends.
// For E4 B8 AD, c goes 0x4, 0x138, 0x4E2D.
char32_t TextLayout::NextCodepoint(std::string_view s, std::size_t& i) {
    constexpr char32_t kBad = 0xFFFD;
    const auto b0 = static_cast<unsigned char>(s[i++]);
    if (b0 < 0x80) return b0;
    int extra = 0;
    char32_t c = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        c = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        c = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        c = b0 & 0x07;
        min = 0x10000;
    } else {
        return kBad;
    }
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size()) return kBad;
        const auto b = static_cast<unsigned char>(s[i]);
        if ((b & 0xC0) != 0x80) return kBad;  // the next lead byte starts afresh
        c = (c << 6) | (b & 0x3F);
        ++i;
    }
    // Refuses values written in more bytes than they need (C0 80 gives 0, below the minimum 0x80),
    // surrogates, and values past the Unicode range.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return kBad;
    return c;
}

void TextLayout::Build(std::string_view text, const TextStyle& style, const Rect& rect, Font& font) {
    // A full atlas cleared half-way invalidates the glyphs already placed: lay out once more.
    if (!Pass(text, style, rect, font)) Pass(text, style, rect, font);
}

// Returns false when the atlas was cleared during the walk, since quads placed before that point
// at texels that may now hold other glyphs.
bool TextLayout::Pass(std::string_view text, const TextStyle& style, const Rect& rect, Font& font) {
    const std::uint32_t startClears = font.atlas().clearCount();
    // The scale is a divisor further down, so zero, negative and tiny values fall back to 1.
    const float scale = style.pixelScale > 1e-4f ? style.pixelScale : 1.0f;
    // Clamped as a float first: a huge size from a data file must not overflow the conversion.
    const float wanted = std::clamp(static_cast<float>(style.fontSize) * scale, 1.0f, 4096.0f);
    const int px = Font::ClampPixelSize(static_cast<int>(std::lround(wanted)));
    glyphs_.clear();
    lines_.clear();
    colorStack_.clear();
    int bold = 0;
    float pen = 0.0f;
    // One line exists from the start, so lines_.back() is valid and an empty text still measures
    // one line high.
    lines_.push_back({0, 0.0f});
    // The last place the current line may break: the first glyph of the next line, the pen
    // there, and the width the line keeps (trailing space left out).
    const float wrapWidth = rect.width * scale;
    const bool wrap = style.wrap && wrapWidth > 0.0f;
    std::size_t breakGlyph = 0;
    float breakPen = 0.0f;
    float breakWidth = 0.0f;
    bool canBreak = false;
    for (std::size_t i = 0; i < text.size();) {
        if (style.richText && text[i] == '<') {
            if (const std::size_t n = ParseTag(text.substr(i), bold, colorStack_)) {
                i += n;
                continue;
            }
        }
        const char32_t c = NextCodepoint(text, i);
        if (c == U'\n') {
            lines_.back().width = pen;
            lines_.push_back({glyphs_.size(), 0.0f});
            pen = 0.0f;
            canBreak = false;
            continue;
        }
        if ((c < 0x20 && c != U'\t') || c == 0x7F) continue;
        const GlyphInfo& g = font.Glyph(c, px, bold > 0);
        if (wrap) {
            if (c == U' ') {
                // A space never triggers the overflow check, so one at the end of a line may pass
                // the width without moving the word before it. A space at the line's start gives
                // no break.
                canBreak = pen > 0.0f;
                breakGlyph = glyphs_.size();
                breakWidth = pen;
                breakPen = pen + g.advance;
            } else {
                if (BreaksBefore(c) && pen > 0.0f) {
                    canBreak = true;
                    breakGlyph = glyphs_.size();
                    breakWidth = pen;
                    breakPen = pen;
                }
                // With a width of 50 and advances of 12, "ab cd" breaks at d (48 + 12 > 50). The
                // space stored width 24 and pen 36, so c moves from 36 to 0 and d lands at 12.
                // Without a stored break the word runs on.
                if (canBreak && pen + g.advance > wrapWidth) {
                    // Carry the glyphs after the break to a new line.
                    for (std::size_t k = breakGlyph; k < glyphs_.size(); ++k) {
                        glyphs_[k].min.x -= breakPen;
                        glyphs_[k].max.x -= breakPen;
                    }
                    lines_.back().width = breakWidth;
                    lines_.push_back({breakGlyph, 0.0f});
                    pen -= breakPen;
                    canBreak = false;
                    if (BreaksBefore(c) && pen > 0.0f) {
                        canBreak = true;
                        breakGlyph = glyphs_.size();
                        breakWidth = pen;
                        breakPen = pen;
                    }
                }
            }
        }
        if (g.width > 0 && g.height > 0) {
            LaidGlyph q;
            q.min = {pen + static_cast<float>(g.left), static_cast<float>(g.top - g.height)};
            q.max = {q.min.x + static_cast<float>(g.width), static_cast<float>(g.top)};
            // Kept in texels until the walk ends: the atlas may grow while glyphs are added, and
            // dividing by an earlier size would give wrong coordinates.
            q.uv = {static_cast<float>(g.x), static_cast<float>(g.y), static_cast<float>(g.x + g.width),
                    static_cast<float>(g.y + g.height)};
            q.ownColor = !colorStack_.empty();
            if (q.ownColor) q.color = colorStack_.back();
            q.box = g.box;
            q.character = c;
            glyphs_.push_back(q);
        }
        pen += g.advance;
    }
    lines_.back().width = pen;
    const bool cleared = font.atlas().clearCount() != startClears;
    atlasGeneration_ = font.atlas().generation();

    // Place the lines (in pixels, whole pixels for crisp glyphs), then scale to canvas units.
    const FontMetrics m = font.Metrics(px);
    const float lineHeight = m.lineHeight * style.lineSpacing;
    lineCount_ = static_cast<int>(lines_.size());
    // The last line adds its glyph height, not a full line step: three lines with step 20,
    // ascender 15 and descender -4 take 2 * 20 + 19 = 59.
    const float blockHeight = static_cast<float>(lineCount_ - 1) * lineHeight + (m.ascender - m.descender);
    const float rx = rect.x * scale;
    const float rw = rect.width * scale;
    const float rtop = (rect.y + rect.height) * scale;
    const float rh = rect.height * scale;
    // When the block is taller than the rectangle the difference is negative, so lower-aligned
    // text spills out at the top and middle-aligned text spills equally both ways.
    const float top = rtop - (rh - blockHeight) * RowOf(style.alignment);
    const float column = ColumnOf(style.alignment);
    const float invW = 1.0f / static_cast<float>(font.atlas().width());
    const float invH = 1.0f / static_cast<float>(font.atlas().height());
    float widest = 0.0f;
    for (std::size_t l = 0; l < lines_.size(); ++l) {
        const Line& line = lines_[l];
        widest = std::max(widest, line.width);
        const float x0 = std::round(rx + (rw - line.width) * column);
        const float baseline = std::round(top - m.ascender - static_cast<float>(l) * lineHeight);
        // A line ends where the next one begins. Two equal starts make an empty line, which still
        // takes its height.
        const std::size_t end = l + 1 < lines_.size() ? lines_[l + 1].first : glyphs_.size();
        for (std::size_t k = line.first; k < end; ++k) {
            LaidGlyph& q = glyphs_[k];
            q.min = (q.min + Vec2(x0, baseline)) / scale;
            q.max = (q.max + Vec2(x0, baseline)) / scale;
            q.uv = {q.uv.x * invW, q.uv.y * invH, q.uv.z * invW, q.uv.w * invH};
        }
    }
    preferred_ = Vec2(widest, blockHeight) / scale;
    return !cleared;
}

}  // namespace ot
