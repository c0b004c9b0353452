#pragma once
// A tween over any value reachable through a getter and a setter (fill amounts, colours, alphas).

#include <cmath>
#include <functional>
#include <utility>

#include "platform/anim/TweenDriver.h"
#include "platform/core/Color.h"
#include "platform/core/Math.h"

namespace ot {

inline float TweenLerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline double TweenLerp(double a, double b, float t) {
    return a + (b - a) * static_cast<double>(t);
}
inline int TweenLerp(int a, int b, float t) {
    return static_cast<int>(std::lround(static_cast<double>(a) + (static_cast<double>(b) - a) * t));
}
inline Vec2 TweenLerp(const Vec2& a, const Vec2& b, float t) {
    return a + (b - a) * t;
}
inline Vec3 TweenLerp(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * t;
}
inline Vec4 TweenLerp(const Vec4& a, const Vec4& b, float t) {
    return a + (b - a) * t;
}
inline Color TweenLerp(const Color& a, const Color& b, float t) {
    return a.Lerp(b, t);
}

/// Interpolates from the getter's value at start to `end`, writing through the setter.
template <class T>
class ValueTweenDriver final : public TweenDriver {
public:
    ValueTweenDriver(std::function<T()> getter, std::function<void(T)> setter, T end)
        : getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}
    void Start() override {
        if (getter_) start_ = getter_();
    }
    void Apply(float eased) override {
        if (setter_) setter_(TweenLerp(start_, end_, eased));
    }

private:
    std::function<T()> getter_;
    std::function<void(T)> setter_;
    T start_{};
    T end_;
};

}  // namespace ot
