#pragma once
// One texture that holds every rasterised glyph, packed in shelves and grown on demand.

#include <cstdint>
#include <vector>

#include "platform/render/UiDrawList.h"

namespace ot {

class RenderBackend;

/// CPU copy (RGBA, top row first: white with the glyph's coverage as alpha) plus the texture
/// made from it on the installed render backend. Growing keeps every glyph where it is; only
/// the size changes, so cached texel positions stay valid (normalised ones do not: generation()).
class GlyphAtlas {
public:
    GlyphAtlas(int initialSize, int maxSize);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    /// Finds room for a `w` x `h` bitmap (top-left corner in x, y), growing the atlas when it is
    /// full. False when even the largest atlas has no room left.
    bool Allocate(int w, int h, int& x, int& y);
    /// Copies an 8-bit coverage bitmap (rows `pitch` bytes apart) into an allocated place.
    void Write(int x, int y, int w, int h, const std::uint8_t* coverage, int pitch);
    /// Forgets every glyph (the atlas keeps its size).
    void Clear();

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    /// Alpha of one texel (0 outside the atlas).
    std::uint8_t CoverageAt(int x, int y) const;
    /// Changes whenever the size changes or the glyphs were forgotten.
    std::uint32_t generation() const { return generation_; }
    /// How many times the glyphs were forgotten (texel places before that are stale).
    std::uint32_t clearCount() const { return clearCount_; }

    /// The texture holding everything written so far, on the installed backend (made, remade
    /// after growth, or updated with the rows written since the last call).
    TextureHandle Texture();

private:
    struct Shelf {
        int y;
        int height;
        int x;
    };
    bool Grow();

    int width_;
    int height_;
    int maxSize_;
    std::vector<std::uint8_t> pixels_;
    std::vector<Shelf> shelves_;
    int nextShelfY_;
    std::uint32_t generation_ = 1;
    std::uint32_t clearCount_ = 0;

    TextureHandle texture_ = 0;
    RenderBackend* backend_ = nullptr;
    int textureWidth_ = 0;
    int textureHeight_ = 0;
    int dirtyTop_ = 0;
    int dirtyBottom_ = 0;  // exclusive; empty when equal to dirtyTop_
};

}  // namespace ot
