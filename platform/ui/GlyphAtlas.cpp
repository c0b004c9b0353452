/*
 * Packs glyph bitmaps into one RGBA image on the CPU and mirrors it to a texture on demand. A
 * caller reserves a place with Allocate, fills it with Write, and the next Texture call brings the
 * result to the render backend. Write and Clear only mark rows as dirty, which Texture uploads and
 * resets; after a size change it builds a new texture instead.
 */
#include "platform/ui/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

#include "platform/render/Graphics.h"
#include "platform/ui/UiTuning.h"

namespace ot {

namespace {
constexpr int kPad = ui::kAtlasPadding;
}

// The atlas starts square, at least 16 texels a side, and a limit below that start is raised to
// it: (512, 256) gives 512 for both.
GlyphAtlas::GlyphAtlas(int initialSize, int maxSize)
    : width_(std::max(initialSize, 16)), height_(width_), maxSize_(std::max(maxSize, width_)), nextShelfY_(kPad) {
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
    // White texels: the vertex colour tints them, the alpha carries the glyph.
    for (std::size_t i = 0; i < pixels_.size(); i += 4) pixels_[i] = pixels_[i + 1] = pixels_[i + 2] = 255;
}

GlyphAtlas::~GlyphAtlas() {
    // A handle means something only to the backend that made it, so it is freed only while that
    // one is installed.
    if (texture_ != 0 && backend_ == &Graphics::backend()) Graphics::DestroyTexture(texture_);
}

bool GlyphAtlas::Allocate(int w, int h, int& x, int& y) {
    // Padding is needed on both sides. Refusing a hopeless size here keeps the loop from growing
    // the atlas for nothing.
    if (w <= 0 || h <= 0 || w + 2 * kPad > maxSize_ || h + 2 * kPad > maxSize_) return false;
    for (;;) {
        // A shelf of about the same height wastes little; a much taller one would waste a lot.
        for (Shelf& s : shelves_) {
            // The glyph must fill at least 70% of the shelf: one 20 high takes heights 14 to 20,
            // while 13 (130 < 140) does not qualify.
            if (h <= s.height && h * 10 >= s.height * 7 && s.x + w + kPad <= width_) {
                x = s.x;
                y = s.y;
                s.x += w + kPad;
                return true;
            }
        }
        if (nextShelfY_ + h + kPad <= height_ && kPad + w + kPad <= width_) {
            shelves_.push_back({nextShelfY_, h, kPad + w + kPad});
            x = kPad;
            y = nextShelfY_;
            nextShelfY_ += h + kPad;
            return true;
        }
        // Growth also widens the existing shelves, so the next pass tries them again. The loop
        // ends because Grow fails at the maximum size.
        if (!Grow()) return false;
    }
}

bool GlyphAtlas::Grow() {
    if (width_ >= maxSize_ && height_ >= maxSize_) return false;
    const int newWidth = std::min(width_ * 2, maxSize_);
    const int newHeight = std::min(height_ * 2, maxSize_);
    std::vector<std::uint8_t> grown(static_cast<std::size_t>(newWidth) * static_cast<std::size_t>(newHeight) * 4, 0);
    for (std::size_t i = 0; i < grown.size(); i += 4) grown[i] = grown[i + 1] = grown[i + 2] = 255;
    const std::size_t oldRow = static_cast<std::size_t>(width_) * 4;
    const std::size_t newRow = static_cast<std::size_t>(newWidth) * 4;
    // Row by row, because the stride changes: going from width 2 to 4, row 1 moves from byte 8 to
    // byte 16.
    for (int row = 0; row < height_; ++row) {
        std::memcpy(grown.data() + static_cast<std::size_t>(row) * newRow,
                    pixels_.data() + static_cast<std::size_t>(row) * oldRow, oldRow);
    }
    pixels_.swap(grown);
    width_ = newWidth;
    height_ = newHeight;
    ++generation_;
    return true;
}

void GlyphAtlas::Write(int x, int y, int w, int h, const std::uint8_t* coverage, int pitch) {
    if (coverage == nullptr || x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > width_ || y + h > height_) return;
    for (int row = 0; row < h; ++row) {
        // The signed offset lets a negative pitch walk rows stored bottom-up.
        const std::uint8_t* src = coverage + static_cast<std::ptrdiff_t>(row) * pitch;
        std::uint8_t* dst = pixels_.data() + (static_cast<std::size_t>(y + row) * width_ + x) * 4;
        for (int col = 0; col < w; ++col) dst[col * 4 + 3] = src[col];
    }
    // An empty range is replaced, not merged, or its 0 would stretch the upload up to row 0.
    if (dirtyTop_ == dirtyBottom_) {
        dirtyTop_ = y;
        dirtyBottom_ = y + h;
    } else {
        dirtyTop_ = std::min(dirtyTop_, y);
        dirtyBottom_ = std::max(dirtyBottom_, y + h);
    }
}

void GlyphAtlas::Clear() {
    for (std::size_t i = 3; i < pixels_.size(); i += 4) pixels_[i] = 0;
    shelves_.clear();
    nextShelfY_ = kPad;
    // Every row is marked, so the erased glyphs also leave the texture at the next upload.
    dirtyTop_ = 0;
    dirtyBottom_ = height_;
    ++generation_;
    ++clearCount_;
}

std::uint8_t GlyphAtlas::CoverageAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4 + 3];
}

TextureHandle GlyphAtlas::Texture() {
    RenderBackend* backend = &Graphics::backend();
    if (backend != backend_) texture_ = 0;  // made on a backend that is gone: never free it on this one
    if (texture_ != 0 && (textureWidth_ != width_ || textureHeight_ != height_)) {
        Graphics::DestroyTexture(texture_);
        texture_ = 0;
    }
    if (texture_ == 0) {
        // Creation passes the whole image, so rows still marked dirty need no separate update.
        texture_ = Graphics::CreateTexture(width_, height_, pixels_.data());
        backend_ = backend;
        textureWidth_ = width_;
        textureHeight_ = height_;
        dirtyTop_ = dirtyBottom_ = 0;
        return texture_;
    }
    if (dirtyBottom_ > dirtyTop_) {
        // Whole rows, so the uploaded block is contiguous in the CPU copy.
        Graphics::UpdateTexture(texture_, 0, dirtyTop_, width_, dirtyBottom_ - dirtyTop_,
                                pixels_.data() + static_cast<std::size_t>(dirtyTop_) * width_ * 4);
        dirtyTop_ = dirtyBottom_ = 0;
    }
    return texture_;
}

}  // namespace ot
