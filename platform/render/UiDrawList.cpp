/*
 * Collects interface triangles into shared vertex and index arrays, cut into commands that each
 * cover a consecutive run of indices. SetState opens a run, and the Add methods append to the last
 * one, so state must be set before the shapes it applies to.
 */
#include "platform/render/UiDrawList.h"

namespace ot {

void UiDrawList::SetState(TextureHandle texture, const Vec4& clip) {
    if (!commands.empty()) {
        UiDrawCommand& last = commands.back();
        if (last.texture == texture && last.clip == clip) return;
        // A command with no triangles yet is retargeted, so repeated state changes leave no empty
        // draws behind.
        if (last.indexCount == 0) {
            last.texture = texture;
            last.clip = clip;
            return;
        }
    }
    commands.push_back({texture, static_cast<std::uint32_t>(indices.size()), 0, clip});
}

void UiDrawList::AddQuad(const Vec4& rect, const Vec4& uv, std::uint32_t rgba) {
    const Vec2 c[4] = {
        {rect.x, rect.y}, {rect.x + rect.z, rect.y}, {rect.x + rect.z, rect.y + rect.w}, {rect.x, rect.y + rect.w}};
    // uv origin is the image's top-left, screen origin is the lower left.
    const Vec2 t[4] = {{uv.x, uv.w}, {uv.z, uv.w}, {uv.z, uv.y}, {uv.x, uv.y}};
    AddQuad(c, t, rgba);
}

void UiDrawList::AddQuad(const Vec2 corners[4], const Vec2 uvs[4], std::uint32_t rgba) {
    // Shapes added before any SetState get an untextured command with a practically unlimited
    // clip.
    if (commands.empty()) SetState(0, Vec4(0, 0, 1e9f, 1e9f));
    const auto base = static_cast<std::uint32_t>(vertices.size());
    for (int i = 0; i < 4; ++i) vertices.push_back({corners[i], uvs[i], rgba});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
    commands.back().indexCount += 6;
}

void UiDrawList::AddFan(const UiVertex* fan, std::size_t count) {
    if (count < 3) return;
    if (commands.empty()) SetState(0, Vec4(0, 0, 1e9f, 1e9f));
    const auto base = static_cast<std::uint32_t>(vertices.size());
    for (std::size_t i = 0; i < count; ++i) vertices.push_back(fan[i]);
    // Five vertices give triangles 0-1-2, 0-2-3 and 0-3-4: nine indices, matching (5 - 2) * 3
    // below.
    for (std::size_t i = 1; i + 1 < count; ++i) {
        indices.push_back(base);
        indices.push_back(base + static_cast<std::uint32_t>(i));
        indices.push_back(base + static_cast<std::uint32_t>(i + 1));
    }
    commands.back().indexCount += static_cast<std::uint32_t>((count - 2) * 3);
}

}  // namespace ot
