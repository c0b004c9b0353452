#pragma once
// An image asset (PNG) held in memory as RGBA pixels; the renderer uploads it on first draw.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace ot {

/// Loaded without a renderer, so tables and tests can use icons headless.
class Sprite {
public:
    std::string path;  // resource path it was loaded from ("Textures/gun")
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // RGBA8, top row first

    /// Renderer-side handle, 0 until uploaded.
    mutable std::uint32_t textureId = 0;

    /// The part of the image that can show once drawn with bilinear filtering (every texel with
    /// some alpha, widened by a texel), as a convex outline counter-clockwise in fractions of the
    /// image with y up (0, 0 its lower-left corner). Empty when that part is (nearly) the whole
    /// image, so a plain quad costs no more. Worked out on first use from the pixels, then kept, as the
    /// renderer keeps its texture: the pixels are not to change once the sprite has been drawn.
    const std::vector<Vec2>& visibleOutline() const;
    /// True when no texel has any alpha: drawing the image changes no pixel.
    bool fullyTransparent() const;

    /// Reads a PNG; null (and logged with the file and reason) when it cannot be read.
    static std::shared_ptr<Sprite> LoadFile(const std::filesystem::path& file, const std::string& resourcePath);
    /// Lets Resources::LoadAsset<Sprite>("Textures/x") find "Textures/x.png".
    static void RegisterLoader();

private:
    void FindOutline() const;

    mutable bool outlineFound_ = false;
    mutable bool fullyTransparent_ = false;
    mutable std::vector<Vec2> outline_;
};

}  // namespace ot
