#pragma once
// A small vector painter for generated icons: shapes as signed distance functions, filled with
// flat colours or gradients, outlined and shaded, anti-aliased, composited over transparency.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace ot::tools {

struct P2 {
    float x = 0.0f;
    float y = 0.0f;
};

struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};

/// Signed distance in pixels from a point to a shape's edge (negative inside).
using Shape = std::function<float(P2)>;
/// The colour of a fill at a point.
using Paint = std::function<Rgba(P2)>;

Shape Circle(P2 centre, float radius);
Shape Ellipse(P2 centre, float rx, float ry);
/// A box centred at `centre`, half sizes, corner radius, turned by `degrees`.
Shape Box(P2 centre, float halfWidth, float halfHeight, float radius = 0.0f, float degrees = 0.0f);
/// A thick line with round ends.
Shape Segment(P2 a, P2 b, float halfWidth);
/// Any simple polygon (points in order).
Shape Polygon(std::vector<P2> points);
Shape Union(Shape a, Shape b);
Shape Subtract(Shape a, Shape b);
Shape Intersect(Shape a, Shape b);
/// The same shape turned by `degrees` around `pivot`.
Shape Rotate(Shape s, P2 pivot, float degrees);
/// A band of the given width around the shape's edge.
Shape Outline(Shape s, float width);
/// The shape grown (positive) or shrunk (negative) by `by` pixels.
Shape Grow(Shape s, float by);

Paint Flat(Rgba c);
/// From `a` at point p0 to `b` at point p1, clamped beyond.
Paint Linear(P2 p0, Rgba a, P2 p1, Rgba b);
/// From `inner` at the centre to `outer` at the radius.
Paint Radial(P2 centre, float radius, Rgba inner, Rgba outer);

/// RGBA canvas, top row first; composited "over" with anti-aliased coverage.
class IconCanvas {
public:
    IconCanvas(int width, int height);
    void Fill(const Shape& shape, const Paint& paint, float softness = 1.0f);
    void Fill(const Shape& shape, Rgba colour, float softness = 1.0f) { Fill(shape, Flat(colour), softness); }
    /// Fills with a dark outline around it (the outline drawn first, underneath).
    void FillOutlined(const Shape& shape, const Paint& paint, Rgba outline, float outlineWidth);
    /// A soft shadow of the shape, offset down-right.
    void DropShadow(const Shape& shape, float offset, float blur, float alpha);
    bool SavePng(const std::filesystem::path& file) const;
    int width() const { return width_; }
    int height() const { return height_; }
    /// Fraction of pixels that are at least half opaque (the generator checks its own output).
    float Coverage() const;

private:
    int width_;
    int height_;
    std::vector<Rgba> pixels_;  // premultiplied
};

}  // namespace ot::tools
