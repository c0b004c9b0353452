/*
 * Rasterises characters on demand with FreeType and caches where they lie in a shared atlas. Glyph
 * looks in the map first, then Rasterise loads, optionally emboldens and renders the outline, and
 * Place copies its pixels into the atlas. A character that cannot be rendered gets a hollow box
 * instead, so callers get a usable record even without a font file. The glyph map and the atlas
 * have to be emptied together, since the map holds atlas positions. Sizes are clamped before they
 * reach the cache key or the face.
 */
#include "platform/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "platform/core/Log.h"
#include "platform/ui/UiTuning.h"

namespace ot {

namespace {

// The character takes bits 0 to 31, the size bits 32 to 47 and bold bit 48, so px must stay below
// 65536 or it would run into the bold bit. A bold 'A' (0x41) at 16 pixels gives 0x1001000000041.
std::uint64_t Key(char32_t c, int px, bool bold) {
    return static_cast<std::uint64_t>(c) | (static_cast<std::uint64_t>(px) << 32) |
           (static_cast<std::uint64_t>(bold ? 1 : 0) << 48);
}

// East Asian wide characters: a missing one gets a square box, others a narrow one.
bool IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

bool IsBlank(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000 || c == 0xA0;
}

}  // namespace

struct Font::Impl {
    std::filesystem::path file;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    int currentPixels = 0;
    GlyphAtlas atlas{ui::kAtlasInitialSize, ui::kAtlasMaxSize};
    std::unordered_map<std::uint64_t, GlyphInfo> glyphs;
    bool warnedFull = false;

    // The face holds one current size, shared by Rasterise and Metrics. The cached value skips
    // repeated FreeType calls and is updated after a success only, so a failed size is tried again
    // next time.
    bool SetSize(int px) {
        if (face == nullptr) return false;
        if (px == currentPixels) return true;
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(px)) != 0) return false;
        currentPixels = px;
        return true;
    }

    // False means the atlas had no room. A blank needs no texels and succeeds without touching the
    // atlas.
    bool Place(GlyphInfo& g, const std::uint8_t* rows, int pitch) {
        if (g.width == 0 || g.height == 0) return true;
        if (!atlas.Allocate(g.width, g.height, g.x, g.y)) return false;
        atlas.Write(g.x, g.y, g.width, g.height, rows, pitch);
        return true;
    }

    // A hollow rectangle standing on the baseline, as wide as the character would be.
    bool MakeBox(GlyphInfo& g, char32_t c, int px) {
        g.box = true;
        g.advance = std::round(static_cast<float>(px) * (IsWide(c) ? ui::kBoxAdvanceWide : ui::kBoxAdvanceNarrow));
        // The box fills the middle 80 percent of the advance: an advance of 20 gives width 16 and
        // left 2. The minimum of 2 keeps tiny sizes visible.
        g.width = std::max(2, static_cast<int>(std::lround(g.advance * 0.8f)));
        g.height = std::max(2, static_cast<int>(std::lround(static_cast<float>(px) * 0.7f)));
        g.left = std::max(0, static_cast<int>(std::lround(g.advance * 0.1f)));
        g.top = g.height;
        // The outline thickens with size: 2 pixels at size 32, and still 1 at size 10, where the
        // division gives 0.
        const int line = std::max(1, px / 16);
        std::vector<std::uint8_t> bits(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height), 0);
        for (int y = 0; y < g.height; ++y) {
            for (int x = 0; x < g.width; ++x) {
                const bool edge = x < line || y < line || x >= g.width - line || y >= g.height - line;
                if (edge) bits[static_cast<std::size_t>(y) * g.width + x] = 255;
            }
        }
        return Place(g, bits.data(), g.width);
    }

    bool Rasterise(GlyphInfo& g, char32_t c, int px, bool bold) {
        const bool usable = face != nullptr && SetSize(px);
        const FT_UInt index = usable ? FT_Get_Char_Index(face, static_cast<FT_ULong>(c)) : 0;
        // FreeType returns index 0 for a character the font lacks, and the same value stands for a
        // missing face. Blanks must be caught before the box, or spaces would show as rectangles.
        if (index == 0) {
            if (IsBlank(c)) {
                // At 20 pixels an ordinary space advances 6, while the ideographic space 0x3000
                // counts as wide and advances 20.
                g.advance = std::round(static_cast<float>(px) * (IsWide(c) ? 1.0f : 0.3f));
                return true;
            }
            return MakeBox(g, c, px);
        }
        // Outlines only (no embedded bitmaps), so every size and the bold form look alike.
        if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return MakeBox(g, c, px);
        FT_GlyphSlot slot = face->glyph;
        // Emboldening alters the loaded outline, so it has to come after loading and before
        // rendering.
        if (bold) FT_GlyphSlot_Embolden(slot);
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return MakeBox(g, c, px);
        const FT_Bitmap& bm = slot->bitmap;
        // FreeType gives the advance in 64ths of a pixel: 640 becomes 10.
        g.advance = static_cast<float>(slot->advance.x) / 64.0f;
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.width = static_cast<int>(bm.width);
        g.height = static_cast<int>(bm.rows);
        // A space that the font does contain ends here: no bitmap, but its advance is kept.
        if (g.width == 0 || g.height == 0) {
            g.width = g.height = 0;
            return true;
        }
        if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || bm.buffer == nullptr) return MakeBox(g, c, px);
        // A negative pitch stores rows bottom-up from the buffer start.
        const std::ptrdiff_t lastRow = static_cast<std::ptrdiff_t>(g.height - 1) * -bm.pitch;
        // With 10 rows and a pitch of -12, lastRow is 108; starting there and stepping by the
        // pitch reaches the buffer start at the bottom row.
        const std::uint8_t* top = bm.pitch >= 0 ? bm.buffer : bm.buffer + lastRow;
        return Place(g, top, bm.pitch);
    }
};

Font::Font(const std::filesystem::path& file) : impl_(std::make_unique<Impl>()) {
    impl_->file = file;
    FT_Error err = FT_Init_FreeType(&impl_->library);
    if (err != 0) {
        Log::Error("FreeType cannot start (error ", err, "); texts draw as boxes");
        impl_->library = nullptr;
        return;
    }
    err = FT_New_Face(impl_->library, file.c_str(), 0, &impl_->face);
    if (err != 0) {
        Log::Error("font file '", file.string(), "' cannot be read (FreeType error ", err,
                   "); texts draw as boxes (Debian package fonts-wqy-microhei)");
        impl_->face = nullptr;
    }
}

Font::~Font() {
    // The face goes first: closing the library also frees its remaining faces, and the pointer
    // would then dangle.
    if (impl_->face != nullptr) FT_Done_Face(impl_->face);
    if (impl_->library != nullptr) FT_Done_FreeType(impl_->library);
}

bool Font::loaded() const {
    return impl_->face != nullptr;
}
const std::filesystem::path& Font::file() const {
    return impl_->file;
}
GlyphAtlas& Font::atlas() {
    return impl_->atlas;
}
const GlyphAtlas& Font::atlas() const {
    return impl_->atlas;
}
std::size_t Font::glyphCount() const {
    return impl_->glyphs.size();
}

int Font::ClampPixelSize(int pixelSize) {
    return std::clamp(pixelSize, ui::kMinFontPixels, ui::kMaxFontPixels);
}

const GlyphInfo* Font::FindGlyph(char32_t c, int pixelSize, bool bold) const {
    // Uses the same clamp as Glyph, so an out-of-range size finds the entry stored under the
    // clamped one.
    auto it = impl_->glyphs.find(Key(c, ClampPixelSize(pixelSize), bold));
    return it == impl_->glyphs.end() ? nullptr : &it->second;
}

// The returned reference survives later insertions, because unordered_map does not move its
// elements, but not a clearing of the full atlas. A later call can therefore invalidate it.
const GlyphInfo& Font::Glyph(char32_t c, int pixelSize, bool bold) {
    const int px = ClampPixelSize(pixelSize);
    const std::uint64_t key = Key(c, px, bold);
    if (auto it = impl_->glyphs.find(key); it != impl_->glyphs.end()) return it->second;
    GlyphInfo g;
    if (!impl_->Rasterise(g, c, px, bold)) {
        // The largest atlas is full: start it afresh; texts notice the new generation and lay out again.
        if (!impl_->warnedFull) {
            Log::Warning("glyph atlas is full at ", impl_->atlas.width(), "x", impl_->atlas.height(),
                         "; it is cleared and filled again");
            impl_->warnedFull = true;
        }
        impl_->glyphs.clear();
        impl_->atlas.Clear();
        // The failed attempt has already filled in sizes and perhaps the box flag, so the second
        // one starts from a blank record.
        g = GlyphInfo{};
        if (!impl_->Rasterise(g, c, px, bold)) g.width = g.height = 0;  // bigger than any atlas: drawn as nothing
    }
    // A glyph too big for the atlas is cached too, with its advance, so the text keeps its spacing
    // and the atlas is not cleared again for it at the next lookup.
    return impl_->glyphs.emplace(key, g).first->second;
}

FontMetrics Font::Metrics(int pixelSize) {
    const int px = ClampPixelSize(pixelSize);
    const auto size = static_cast<float>(px);
    // Without a usable face the measures are fixed shares of the size: 20 pixels give about 16 up,
    // 4 down and a line height of 24.
    if (!impl_->SetSize(px)) return {size * 0.8f, size * -0.2f, size * 1.2f};
    const FT_Size_Metrics& m = impl_->face->size->metrics;
    return {static_cast<float>(m.ascender) / 64.0f, static_cast<float>(m.descender) / 64.0f,
            static_cast<float>(m.height) / 64.0f};
}

}  // namespace ot
