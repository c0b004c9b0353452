#pragma once
// An image asset (PNG) held in memory as RGBA pixels; the renderer uploads it on first draw.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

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

    /// Reads a PNG; null (and logged with the file and reason) when it cannot be read.
    static std::shared_ptr<Sprite> LoadFile(const std::filesystem::path& file, const std::string& resourcePath);
    /// Lets Resources::LoadAsset<Sprite>("Textures/x") find "Textures/x.png".
    static void RegisterLoader();
};

}  // namespace ot
