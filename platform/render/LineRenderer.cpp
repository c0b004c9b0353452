/*
 * Holds a list of points and turns it into textured quads in the frame's shared effect buffers.
 * Enabling and disabling add the line to the render system and take it out again. AppendStrip
 * measures the line first, because texture coordinates are fractions of its full length.
 */
#include "platform/render/LineRenderer.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/RenderSystem.h"

namespace ot {

namespace {
constexpr std::string_view kMainTexture = "_MainTex";
}

void LineRenderer::Reflect(TypeBuilder<LineRenderer>& t) {
    t.Field("positions", &LineRenderer::positions)
        .Field("width", &LineRenderer::width)
        .Field("color", &LineRenderer::color)
        .Field("texture", &LineRenderer::texture)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace);
}

void LineRenderer::OnEnable() {
    RenderSystem::Get().Add(this);
}
void LineRenderer::OnDisable() {
    if (RenderSystem* rs = RenderSystem::Find()) rs->Remove(this);
}

// Points that remain keep their positions; only added ones start at zero.
void LineRenderer::SetPositionCount(int count) {
    positions.resize(static_cast<std::size_t>(std::max(count, 0)), Vec3(0.0f));
}

void LineRenderer::SetPosition(int index, const Vec3& position) {
    if (index < 0 || index >= positionCount()) {
        Log::Error("LineRenderer on '", gameObject().name(), "': point ", index, " is out of range (", positionCount(),
                   " points)");
        return;
    }
    positions[static_cast<std::size_t>(index)] = position;
}

Vec3 LineRenderer::GetPosition(int index) const {
    // Unlike SetPosition, a bad index is not logged here and simply reads as the origin.
    if (index < 0 || index >= positionCount()) return Vec3(0.0f);
    return positions[static_cast<std::size_t>(index)];
}

void LineRenderer::SetTextureOffset(std::string_view property, const Vec2& offset) {
    if (property != kMainTexture) {
        Log::Error("LineRenderer on '", gameObject().name(), "': no texture property '", property, "' (only ",
                   kMainTexture, ")");
        return;
    }
    mainTextureOffset_ = offset;
}

Vec2 LineRenderer::GetTextureOffset(std::string_view property) const {
    return property == kMainTexture ? mainTextureOffset_ : Vec2(0.0f);
}

void LineRenderer::AppendStrip(RenderFrame& frame, const Vec3& cameraPosition) const {
    if (positions.size() < 2 || width <= 0.0f) return;
    const Mat4& toWorld = transform().localToWorldMatrix();
    // The w of 1 makes the matrix apply the object's translation as well as its rotation and
    // scale.
    auto world = [&](std::size_t i) { return useWorldSpace ? positions[i] : Vec3(toWorld * Vec4(positions[i], 1.0f)); };
    float total = 0.0f;
    for (std::size_t i = 1; i < positions.size(); ++i) total += glm::length(world(i) - world(i - 1));
    // All points coincide, and dividing by the total below would fail; nothing has been appended
    // yet, so the frame stays unchanged.
    if (total <= 0.0f) return;
    const std::uint32_t rgba = color.ToRgba8();
    const auto first = static_cast<std::uint32_t>(frame.effectIndices.size());
    const float half = width * 0.5f;
    float run = 0.0f;
    for (std::size_t i = 1; i < positions.size(); ++i) {
        const Vec3 a = world(i - 1);
        const Vec3 b = world(i);
        const Vec3 along = b - a;
        const float len = glm::length(along);
        // A repeated point has no direction to build a quad from. Skipping it leaves `run`
        // unchanged, so the texture continues without a gap.
        if (len <= 0.0f) continue;
        // The strip turns its flat side to the camera.
        Vec3 side = glm::cross(along, cameraPosition - (a + b) * 0.5f);
        // When the camera looks straight along the segment the cross product is near zero and
        // cannot be normalised, so the strip widens along world up instead.
        side = glm::length(side) > 1e-6f ? glm::normalize(side) * half : Vec3(0, half, 0);
        // Segments of length 1 and 3 get u from 0 to 0.25 and from 0.25 to 1; an x offset of 0.5
        // shifts these to 0.5 to 0.75 and 0.75 to 1.5.
        const float u0 = run / total + mainTextureOffset_.x;
        run += len;
        const float u1 = run / total + mainTextureOffset_.x;
        const float v0 = mainTextureOffset_.y;
        const float v1 = 1.0f + mainTextureOffset_.y;
        // Indices count from the start of the shared vertex list, so the base is read before the
        // four corners are pushed.
        const auto base = static_cast<std::uint32_t>(frame.effectVertices.size());
        frame.effectVertices.push_back({a - side, {u0, v1}, rgba});
        frame.effectVertices.push_back({b - side, {u1, v1}, rgba});
        frame.effectVertices.push_back({b + side, {u1, v0}, rgba});
        frame.effectVertices.push_back({a + side, {u0, v0}, rgba});
        for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) frame.effectIndices.push_back(base + k);
    }
    frame.effects.push_back(
        {texture.get(), false, first, static_cast<std::uint32_t>(frame.effectIndices.size()) - first});
}

}  // namespace ot
