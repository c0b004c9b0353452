#include "platform/render/Sprite.h"

#include <stb_image.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace ot {

std::shared_ptr<Sprite> Sprite::LoadFile(const std::filesystem::path& file, const std::string& resourcePath) {
    int w = 0;
    int h = 0;
    int channels = 0;
    stbi_uc* data = stbi_load(file.c_str(), &w, &h, &channels, 4);
    if (data == nullptr) {
        Log::Error(file.string(), ": image cannot be read: ", stbi_failure_reason());
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->path = resourcePath;
    sprite->width = w;
    sprite->height = h;
    sprite->pixels.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(data);
    return sprite;
}

namespace {

constexpr int kOutlineSides = 16;        // a disc loses a fifth of its quad, a box nothing
constexpr float kWorthTrimming = 0.92f;  // below this share of the quad an outline pays for its extra triangles
constexpr int kMaxOutline = 4 + kOutlineSides;
constexpr std::size_t kMostOutlinedTexels = 512 * 512;  // larger images keep their quad: no hitch on first draw

struct Polygon {
    std::array<Vec2, kMaxOutline + 1> p{};
    int n = 0;
};

// Keeps the part of `in` where dot(d, p) <= limit (one Sutherland-Hodgman step).
Polygon ClipBy(const Polygon& in, const Vec2& d, float limit) {
    Polygon out;
    for (int i = 0; i < in.n; ++i) {
        const Vec2& a = in.p[static_cast<std::size_t>(i)];
        const Vec2& b = in.p[static_cast<std::size_t>((i + 1) % in.n)];
        const float da = glm::dot(d, a) - limit;
        const float db = glm::dot(d, b) - limit;
        if (da <= 0.0f && out.n < kMaxOutline) out.p[static_cast<std::size_t>(out.n++)] = a;
        if ((da < 0.0f) != (db < 0.0f) && da != db && out.n < kMaxOutline) {
            out.p[static_cast<std::size_t>(out.n++)] = a + (b - a) * (da / (da - db));
        }
    }
    return out;
}

float Area(const Polygon& poly) {
    float twice = 0.0f;
    for (int i = 0; i < poly.n; ++i) {
        const Vec2& a = poly.p[static_cast<std::size_t>(i)];
        const Vec2& b = poly.p[static_cast<std::size_t>((i + 1) % poly.n)];
        twice += a.x * b.y - b.x * a.y;
    }
    return 0.5f * twice;
}

}  // namespace

void Sprite::FindOutline() const {
    outlineFound_ = true;
    outline_.clear();
    fullyTransparent_ = false;
    const std::size_t need =
        static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0)) * 4;
    if (width <= 0 || height <= 0 || pixels.size() < need) return;
    if (static_cast<std::size_t>(width) * static_cast<std::size_t>(height) > kMostOutlinedTexels) return;
    // Reach of the showing texels along each direction, in texels with y up. Bilinear filtering
    // reads a texel for every point less than a texel from its centre, so each showing texel
    // counts as the square of side two round its centre.
    std::array<Vec2, kOutlineSides> dirs{};
    std::array<float, kOutlineSides> reach{};
    for (int k = 0; k < kOutlineSides; ++k) {
        const float a = 2.0f * math::kPi * static_cast<float>(k) / static_cast<float>(kOutlineSides);
        dirs[static_cast<std::size_t>(k)] = {std::cos(a), std::sin(a)};
        reach[static_cast<std::size_t>(k)] = -1e30f;
    }
    bool any = false;
    for (int row = 0; row < height; ++row) {
        const float cy = static_cast<float>(height - row) - 0.5f;
        for (int col = 0; col < width; ++col) {
            if (pixels[(static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                        static_cast<std::size_t>(col)) *
                           4 +
                       3] == 0)
                continue;
            any = true;
            const Vec2 c(static_cast<float>(col) + 0.5f, cy);
            for (int k = 0; k < kOutlineSides; ++k) {
                const Vec2& d = dirs[static_cast<std::size_t>(k)];
                // The farthest corner of the square of half-side one round the centre.
                const float r = glm::dot(d, c) + std::abs(d.x) + std::abs(d.y);
                float& best = reach[static_cast<std::size_t>(k)];
                best = std::max(best, r);
            }
        }
    }
    if (!any) {
        fullyTransparent_ = true;
        return;
    }
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    Polygon poly;
    poly.p[0] = {0.0f, 0.0f};
    poly.p[1] = {w, 0.0f};
    poly.p[2] = {w, h};
    poly.p[3] = {0.0f, h};
    poly.n = 4;
    for (int k = 0; k < kOutlineSides && poly.n >= 3; ++k) {
        poly = ClipBy(poly, dirs[static_cast<std::size_t>(k)], reach[static_cast<std::size_t>(k)]);
    }
    if (poly.n < 3 || Area(poly) >= kWorthTrimming * w * h) return;
    outline_.reserve(static_cast<std::size_t>(poly.n));
    for (int i = 0; i < poly.n; ++i) {
        const Vec2& p = poly.p[static_cast<std::size_t>(i)];
        outline_.push_back({std::clamp(p.x / w, 0.0f, 1.0f), std::clamp(p.y / h, 0.0f, 1.0f)});
    }
}

const std::vector<Vec2>& Sprite::visibleOutline() const {
    if (!outlineFound_) FindOutline();
    return outline_;
}

bool Sprite::fullyTransparent() const {
    if (!outlineFound_) FindOutline();
    return fullyTransparent_;
}

void Sprite::RegisterLoader() {
    Resources::RegisterLoader<Sprite>({".png"}, &Sprite::LoadFile);
}

}  // namespace ot
