/*
 * Paints anti-aliased vector shapes into a float pixel buffer and writes it as a PNG. Shapes and
 * paints are closures over a point, so they nest freely and nothing is evaluated until Fill
 * samples them at pixel centres. Fill turns the signed distance into coverage and blends the paint
 * over what is there, so later fills lie on top. Pixels stay premultiplied until SavePng divides
 * the alpha out.
 */
#include "tools/IconCanvas.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>

namespace ot::tools {

namespace {
constexpr float kPi = 3.14159265358979f;
float Len(P2 p) {
    return std::sqrt(p.x * p.x + p.y * p.y);
}
float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
}  // namespace

Shape Circle(P2 c, float r) {
    return [=](P2 p) { return Len({p.x - c.x, p.y - c.y}) - r; };
}

Shape Ellipse(P2 c, float rx, float ry) {
    // Scaled circle distance: exact enough for anti-aliasing at icon sizes.
    return [=](P2 p) {
        const float dx = (p.x - c.x) / rx;
        const float dy = (p.y - c.y) / ry;
        const float k = std::sqrt(dx * dx + dy * dy);
        return (k - 1.0f) * std::min(rx, ry);
    };
}

Shape Box(P2 c, float hw, float hh, float radius, float degrees) {
    // The point is turned backwards into the box's own axes, which makes the box appear turned
    // forwards by degrees.
    const float a = -degrees * kPi / 180.0f;
    const float cs = std::cos(a);
    const float sn = std::sin(a);
    return [=](P2 p) {
        const float x = p.x - c.x;
        const float y = p.y - c.y;
        // The half sizes shrink by the radius and the radius comes off again at the end, which
        // rounds the corners but keeps the outer size. With hw 10 and radius 2, a point 12 to the
        // right of the centre gives lx = 4 and a distance of 4 - 2 = 2.
        const float lx = std::abs(x * cs - y * sn) - (hw - radius);
        const float ly = std::abs(x * sn + y * cs) - (hh - radius);
        const float ox = std::max(lx, 0.0f);
        const float oy = std::max(ly, 0.0f);
        return std::sqrt(ox * ox + oy * oy) + std::min(std::max(lx, ly), 0.0f) - radius;
    };
}

Shape Segment(P2 a, P2 b, float hw) {
    return [=](P2 p) {
        const P2 pa{p.x - a.x, p.y - a.y};
        const P2 ba{b.x - a.x, b.y - a.y};
        // h is the nearest point's position from a (0) to b (1); clamping it makes the ends round,
        // and the floor avoids dividing by zero when a equals b.
        const float h = Clamp01((pa.x * ba.x + pa.y * ba.y) / std::max(ba.x * ba.x + ba.y * ba.y, 1e-6f));
        return Len({pa.x - ba.x * h, pa.y - ba.y * h}) - hw;
    };
}

Shape Polygon(std::vector<P2> v) {
    return [v = std::move(v)](P2 p) {
        float d = 1e9f;
        bool inside = false;
        // j starts at the last point, so the closing edge is included.
        for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
            const P2 e{v[j].x - v[i].x, v[j].y - v[i].y};
            const P2 w{p.x - v[i].x, p.y - v[i].y};
            const float h = Clamp01((w.x * e.x + w.y * e.y) / std::max(e.x * e.x + e.y * e.y, 1e-6f));
            d = std::min(d, Len({w.x - e.x * h, w.y - e.y * h}));
            // The comparisons differ only when the edge crosses the point's height, so the
            // division never meets a horizontal edge. Each crossing to the right of the point
            // flips inside.
            if (((v[i].y > p.y) != (v[j].y > p.y)) &&
                (p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)) {
                inside = !inside;
            }
        }
        return inside ? -d : d;
    };
}

Shape Union(Shape a, Shape b) {
    return [=](P2 p) { return std::min(a(p), b(p)); };
}
Shape Subtract(Shape a, Shape b) {
    return [=](P2 p) { return std::max(a(p), -b(p)); };
}
Shape Intersect(Shape a, Shape b) {
    return [=](P2 p) { return std::max(a(p), b(p)); };
}
Shape Rotate(Shape s, P2 pivot, float degrees) {
    const float a = -degrees * kPi / 180.0f;
    const float cs = std::cos(a);
    const float sn = std::sin(a);
    // Samples the original shape at the point turned back. With y pointing down, positive degrees
    // turn the shape clockwise on screen.
    return [=](P2 p) {
        const float x = p.x - pivot.x;
        const float y = p.y - pivot.y;
        return s({pivot.x + x * cs - y * sn, pivot.y + x * sn + y * cs});
    };
}
Shape Outline(Shape s, float width) {
    // Half the width lies on each side of the edge: a width of 3 covers distances from -1.5 to
    // 1.5.
    return [=](P2 p) { return std::abs(s(p)) - width * 0.5f; };
}
Shape Grow(Shape s, float by) {
    return [=](P2 p) { return s(p) - by; };
}

Paint Flat(Rgba c) {
    return [=](P2) { return c; };
}

Paint Linear(P2 p0, Rgba a, P2 p1, Rgba b) {
    const P2 d{p1.x - p0.x, p1.y - p0.y};
    const float len2 = std::max(d.x * d.x + d.y * d.y, 1e-6f);
    return [=](P2 p) {
        const float t = Clamp01(((p.x - p0.x) * d.x + (p.y - p0.y) * d.y) / len2);
        return Rgba{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    };
}

Paint Radial(P2 c, float radius, Rgba inner, Rgba outer) {
    return [=](P2 p) {
        const float t = Clamp01(Len({p.x - c.x, p.y - c.y}) / std::max(radius, 1e-3f));
        return Rgba{inner.r + (outer.r - inner.r) * t, inner.g + (outer.g - inner.g) * t,
                    inner.b + (outer.b - inner.b) * t, inner.a + (outer.a - inner.a) * t};
    };
}

IconCanvas::IconCanvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height), Rgba{0, 0, 0, 0}) {}

void IconCanvas::Fill(const Shape& shape, const Paint& paint, float softness) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const P2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            // Coverage falls across a band as wide as softness, centred on the edge: with softness
            // 1, distances of -0.5, 0 and 0.5 give 1, 0.5 and 0.
            const float cover = Clamp01(0.5f - shape(p) / std::max(softness, 1e-3f));
            if (cover <= 0.0f) continue;
            const Rgba c = paint(p);
            const float a = Clamp01(c.a) * cover;
            Rgba& d = pixels_[static_cast<std::size_t>(y * width_ + x)];
            d.r = c.r * a + d.r * (1.0f - a);
            d.g = c.g * a + d.g * (1.0f - a);
            d.b = c.b * a + d.b * (1.0f - a);
            d.a = a + d.a * (1.0f - a);
        }
    }
}

void IconCanvas::FillOutlined(const Shape& shape, const Paint& paint, Rgba outline, float outlineWidth) {
    // This fills the whole grown shape, not just a rim, so a translucent paint lets the outline
    // colour show through.
    Fill(Grow(shape, outlineWidth), outline);
    Fill(shape, paint);
}

void IconCanvas::DropShadow(const Shape& shape, float offset, float blur, float alpha) {
    const Shape moved = [=](P2 p) { return shape({p.x - offset, p.y - offset}); };
    // Growing by half the blur makes the fade start at full strength on the shape's edge and end
    // blur pixels outside it.
    Fill(Grow(moved, blur * 0.5f), Rgba{0, 0, 0, alpha}, blur);
}

float IconCanvas::Coverage() const {
    std::size_t n = 0;
    for (const Rgba& p : pixels_) n += p.a >= 0.5f ? 1 : 0;
    return static_cast<float>(n) / static_cast<float>(pixels_.size());
}

bool IconCanvas::SavePng(const std::filesystem::path& file) const {
    std::vector<std::uint8_t> out(pixels_.size() * 4);
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        const Rgba& p = pixels_[i];
        const float a = Clamp01(p.a);
        // A pixel with zero alpha gets inv 0 and is written as transparent black instead of
        // dividing by zero.
        const float inv = a > 0.0f ? 1.0f / a : 0.0f;  // stored straight (not premultiplied) in the file
        out[i * 4 + 0] = static_cast<std::uint8_t>(std::lround(Clamp01(p.r * inv) * 255.0f));
        out[i * 4 + 1] = static_cast<std::uint8_t>(std::lround(Clamp01(p.g * inv) * 255.0f));
        out[i * 4 + 2] = static_cast<std::uint8_t>(std::lround(Clamp01(p.b * inv) * 255.0f));
        out[i * 4 + 3] = static_cast<std::uint8_t>(std::lround(a * 255.0f));
    }
    return stbi_write_png(file.c_str(), width_, height_, 4, out.data(), width_ * 4) != 0;
}

}  // namespace ot::tools
