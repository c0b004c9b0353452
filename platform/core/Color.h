#pragma once
// An RGBA colour with float channels in [0, 1].

#include <cstdint>

namespace ot {

/// Linear RGBA colour; the interface and renderer both speak it.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color FromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    /// Packed as 0xAABBGGRR (byte order R, G, B, A in memory), channels clamped.
    std::uint32_t ToRgba8() const;
    Color Lerp(const Color& to, float t) const {
        return {r + (to.r - r) * t, g + (to.g - g) * t, b + (to.b - b) * t, a + (to.a - a) * t};
    }
    bool operator==(const Color&) const = default;
};

}  // namespace ot
