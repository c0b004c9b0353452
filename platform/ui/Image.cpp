#include "platform/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/render/Sprite.h"
#include "platform/ui/UiSystem.h"

namespace ot {

namespace {

// One quad of the rectangle `r` (local units) showing the part `f` of the image, where f is in
// fractions of the image with y up (0, 0 its lower-left corner).
void AddPart(UiDrawList& out, const Mat4& m, const Rect& r, const Rect& f, std::uint32_t rgba) {
    if (r.width <= 0.0f || r.height <= 0.0f) return;
    const Vec2 local[4] = {r.min(), {r.x + r.width, r.y}, r.max(), {r.x, r.y + r.height}};
    const Vec2 frac[4] = {f.min(), {f.x + f.width, f.y}, f.max(), {f.x, f.y + f.height}};
    Vec2 corners[4];
    Vec2 uvs[4];
    for (int i = 0; i < 4; ++i) {
        corners[i] = Vec2(m * Vec4(local[i], 0.0f, 1.0f));
        uvs[i] = {frac[i].x, 1.0f - frac[i].y};  // texture rows run from the top
    }
    out.AddQuad(corners, uvs, rgba);
}

constexpr Rect kWhole{0.0f, 0.0f, 1.0f, 1.0f};

// The rectangle `r` drawn as the sprite's outline (fractions of the image, y up) instead of a quad:
// the same pixels change, fewer are blended.
void AddOutline(UiDrawList& out, const Mat4& m, const Rect& r, const std::vector<Vec2>& outline, std::uint32_t rgba) {
    if (r.width <= 0.0f || r.height <= 0.0f) return;
    constexpr std::size_t kMax = 24;
    std::array<UiVertex, kMax> fan{};
    const std::size_t n = std::min(outline.size(), kMax);
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2& f = outline[i];
        const Vec2 local = r.min() + f * r.size();
        fan[i] = {Vec2(m * Vec4(local, 0.0f, 1.0f)), {f.x, 1.0f - f.y}, rgba};
    }
    out.AddFan(fan.data(), n);
}

// Wraps an angle into [0, 2 pi).
float Wrap(float a) {
    constexpr float kTurn = 2.0f * math::kPi;
    a = std::fmod(a, kTurn);
    return a < 0.0f ? a + kTurn : a;
}

}  // namespace

void Image::Reflect(TypeBuilder<Image>& t) {
    t.Base<Graphic>()
        .Field("sprite", &Image::sprite_)
        .Field("overrideSprite", &Image::overrideSprite_)
        .Field("imageType", &Image::type_)  // "type" names the component in a data file
        .Field("fillMethod", &Image::fillMethod_)
        .Field("fillOrigin", &Image::fillOrigin_)
        .Field("fillClockwise", &Image::fillClockwise_)
        .Field("fillAmount", &Image::fillAmount_)
        .Field("border", &Image::border_);
}

float Image::fillAmount() const {
    return std::clamp(fillAmount_, 0.0f, 1.0f);
}

void Image::SetFillAmount(float amount) {
    fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void Image::Draw(UiDrawList& out, const Vec4& clip, Canvas&) {
    const std::uint32_t rgba = DrawRgba(color_);
    // Blending nothing over the screen still costs every pixel: what cannot show is not drawn.
    if ((rgba >> 24) == 0) return;
    const std::shared_ptr<const Sprite>& sprite = activeSprite();
    if (sprite && sprite->fullyTransparent()) return;
    out.SetState(UiSystem::Get().TextureOf(sprite), clip);
    const Mat4& m = transform().localToWorldMatrix();
    const Rect r = LaidOutRect();
    switch (type_) {
        case ImageType::Simple:
            DrawSimple(out, m, r, rgba, sprite.get());
            break;
        case ImageType::Sliced:
            if (sprite && sprite->width > 0 && sprite->height > 0) {
                DrawSliced(out, m, r, rgba, *sprite);
            } else {
                DrawSimple(out, m, r, rgba, sprite.get());
            }
            break;
        case ImageType::Filled: {
            const float amount = fillAmount();
            if (amount <= 0.0f) break;
            if (amount >= 1.0f) {
                DrawSimple(out, m, r, rgba, sprite.get());
            } else if (fillMethod_ == FillMethod::Radial360) {
                DrawRadialFill(out, m, r, rgba, amount);
            } else {
                DrawLinearFill(out, m, r, rgba, amount);
            }
            break;
        }
    }
}

void Image::DrawSimple(UiDrawList& out, const Mat4& m, const Rect& r, std::uint32_t rgba, const Sprite* s) const {
    if (s != nullptr && !s->visibleOutline().empty()) {
        AddOutline(out, m, r, s->visibleOutline(), rgba);
    } else {
        AddPart(out, m, r, kWhole, rgba);
    }
}

void Image::DrawSliced(UiDrawList& out, const Mat4& m, const Rect& r, std::uint32_t rgba, const Sprite& s) const {
    const Vec4 b = glm::max(border_, Vec4(0.0f));
    // Borders wider than the rectangle shrink together so the corners still meet.
    const float sx = b.x + b.z > r.width && b.x + b.z > 0.0f ? r.width / (b.x + b.z) : 1.0f;
    const float sy = b.y + b.w > r.height && b.y + b.w > 0.0f ? r.height / (b.y + b.w) : 1.0f;
    const std::array<float, 4> xs = {r.x, r.x + b.x * sx, r.x + r.width - b.z * sx, r.x + r.width};
    const std::array<float, 4> ys = {r.y, r.y + b.y * sy, r.y + r.height - b.w * sy, r.y + r.height};
    const auto w = static_cast<float>(s.width);
    const auto h = static_cast<float>(s.height);
    const std::array<float, 4> us = {0.0f, std::min(b.x / w, 1.0f), std::max(1.0f - b.z / w, 0.0f), 1.0f};
    const std::array<float, 4> vs = {0.0f, std::min(b.y / h, 1.0f), std::max(1.0f - b.w / h, 0.0f), 1.0f};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const Rect part{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            const Rect frac{us[col], vs[row], us[col + 1] - us[col], vs[row + 1] - vs[row]};
            AddPart(out, m, part, frac, rgba);
        }
    }
}

void Image::DrawLinearFill(UiDrawList& out, const Mat4& m, const Rect& r, std::uint32_t rgba, float amount) const {
    const bool fromFarEdge = fillOrigin_ == 1;  // right, or top
    Rect part = r;
    Rect frac = kWhole;
    if (fillMethod_ == FillMethod::Horizontal) {
        part.width = r.width * amount;
        frac.width = amount;
        if (fromFarEdge) {
            part.x = r.x + r.width - part.width;
            frac.x = 1.0f - amount;
        }
    } else {
        part.height = r.height * amount;
        frac.height = amount;
        if (fromFarEdge) {
            part.y = r.y + r.height - part.height;
            frac.y = 1.0f - amount;
        }
    }
    AddPart(out, m, part, frac, rgba);
}

void Image::DrawRadialFill(UiDrawList& out, const Mat4& m, const Rect& r, std::uint32_t rgba, float amount) const {
    if (r.width <= 0.0f || r.height <= 0.0f) return;
    // The fan's rim runs along the rectangle's edges, so between two rim points (the start, the
    // corners passed, the end) the edge is straight.
    const float hw = r.width * 0.5f;
    const float hh = r.height * 0.5f;
    const Vec2 centre = r.center();
    static constexpr float kStart[4] = {-0.5f * math::kPi, 0.0f, 0.5f * math::kPi, math::kPi};  // bottom right top left
    const float start = kStart[fillOrigin_ >= 0 && fillOrigin_ < 4 ? fillOrigin_ : 0];
    const float dir = fillClockwise_ ? -1.0f : 1.0f;
    const float sweep = amount * 2.0f * math::kPi;
    const float cornerAngle = std::atan2(hh, hw);
    const float corners[4] = {cornerAngle, math::kPi - cornerAngle, math::kPi + cornerAngle, -cornerAngle};
    std::array<float, 6> steps{};  // distance along the sweep of each rim point
    std::size_t n = 0;
    steps[n++] = 0.0f;
    std::array<float, 4> passed{};
    std::size_t k = 0;
    for (float c : corners) {
        const float along = Wrap(dir * (c - start));
        if (along > 0.0f && along < sweep) passed[k++] = along;
    }
    for (std::size_t i = 1; i < k; ++i) {  // at most four: insertion sort
        for (std::size_t j = i; j > 0 && passed[j] < passed[j - 1]; --j) std::swap(passed[j], passed[j - 1]);
    }
    for (std::size_t i = 0; i < k; ++i) steps[n++] = passed[i];
    steps[n++] = sweep;

    std::array<UiVertex, 7> fan{};
    auto vertex = [&](const Vec2& local) {
        const Vec2 f = (local - r.min()) / r.size();
        return UiVertex{Vec2(m * Vec4(local, 0.0f, 1.0f)), {f.x, 1.0f - f.y}, rgba};
    };
    fan[0] = vertex(centre);
    for (std::size_t i = 0; i < n; ++i) {
        const float a = start + dir * steps[i];
        const Vec2 d(std::cos(a), std::sin(a));
        const float tx = std::abs(d.x) > 1e-6f ? hw / std::abs(d.x) : 1e30f;
        const float ty = std::abs(d.y) > 1e-6f ? hh / std::abs(d.y) : 1e30f;
        fan[i + 1] = vertex(centre + d * std::min(tx, ty));
    }
    // Counter-clockwise triangles whichever way the fill runs, like every other quad.
    if (fillClockwise_) std::reverse(fan.begin() + 1, fan.begin() + 1 + static_cast<std::ptrdiff_t>(n));
    out.AddFan(fan.data(), n + 1);
}

}  // namespace ot
