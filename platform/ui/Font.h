#pragma once
// A font file read through FreeType, with its glyphs rasterised on demand into one atlas.

#include <cstdint>
#include <filesystem>
#include <memory>

#include "platform/ui/GlyphAtlas.h"

namespace ot {

/// Where one rasterised glyph sits in the atlas and how it stands on the baseline (pixels).
struct GlyphInfo {
    int x = 0;  // place in the atlas, in texels; width/height 0 for blanks
    int y = 0;
    int width = 0;
    int height = 0;
    int left = 0;  // bitmap corner from the pen: to the right, and up from the baseline
    int top = 0;
    float advance = 0.0f;
    bool box = false;  // the font has no such character (or no font could be read): a box stands in
};

/// Vertical measures of the font at one pixel size.
struct FontMetrics {
    float ascender = 0.0f;
    float descender = 0.0f;  // below the baseline: negative
    float lineHeight = 0.0f;
};

/// One face (the first of a collection). A file that cannot be read is one logged error; then
/// every character is a box of the right width, so texts still lay out and draw.
class Font {
public:
    explicit Font(const std::filesystem::path& file);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool loaded() const;
    const std::filesystem::path& file() const;

    /// The glyph of a character at a whole pixel size (clamped to a sane range), rasterised on
    /// first use. A full atlas at its largest size is cleared and filled again (logged).
    const GlyphInfo& Glyph(char32_t c, int pixelSize, bool bold);
    /// The glyph if it is already in the atlas, else null.
    const GlyphInfo* FindGlyph(char32_t c, int pixelSize, bool bold) const;
    FontMetrics Metrics(int pixelSize);
    GlyphAtlas& atlas();
    const GlyphAtlas& atlas() const;
    std::size_t glyphCount() const;

    static int ClampPixelSize(int pixelSize);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace ot
