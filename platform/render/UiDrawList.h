#pragma once
// Screen-space triangles for the interface: what the canvas hands the renderer each frame.

#include <cstdint>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Math.h"

namespace ot {

/// A texture the renderer owns; 0 means "no texture" (draws plain colour).
using TextureHandle = std::uint32_t;

/// One vertex in screen pixels (origin at the lower left, y up), with texture coordinates
/// (0,0 = top-left of the image) and a packed RGBA colour (Color::ToRgba8).
struct UiVertex {
    Vec2 position;
    Vec2 uv;
    std::uint32_t rgba;
};

/// A run of indexed triangles drawn with one texture, clipped to a screen rectangle.
struct UiDrawCommand {
    TextureHandle texture = 0;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    Vec4 clip{0.0f, 0.0f, 1e9f, 1e9f};  // x, y, width, height in screen pixels
};

/// Filled in back-to-front order (later triangles draw over earlier ones). Reused every frame:
/// Clear keeps the capacity, so steady frames allocate nothing.
class UiDrawList {
public:
    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
    /// Starts a new command when the texture or clip changes.
    void SetState(TextureHandle texture, const Vec4& clip);
    /// An axis-aligned quad: pixel rectangle (x, y, w, h) and uv rectangle (u0, v0, u1, v1).
    void AddQuad(const Vec4& rect, const Vec4& uv, std::uint32_t rgba);
    /// A quad from four corners (lower-left, lower-right, upper-right, upper-left) with their uvs.
    void AddQuad(const Vec2 corners[4], const Vec2 uvs[4], std::uint32_t rgba);
    /// A triangle fan around vertex 0.
    void AddFan(const UiVertex* vertices, std::size_t count);

    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<UiDrawCommand> commands;
};

}  // namespace ot
