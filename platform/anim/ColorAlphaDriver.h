#pragma once
// A fade: tweens only the alpha of a colour, leaving red, green and blue to whoever else sets them.

#include <functional>

#include "platform/anim/TweenDriver.h"
#include "platform/core/Color.h"

namespace ot {

/// Reads the colour each step so a colour change made meanwhile keeps its hue.
class ColorAlphaDriver final : public TweenDriver {
public:
    ColorAlphaDriver(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha);
    void Start() override;
    void Apply(float eased) override;

private:
    std::function<Color()> getter_;
    std::function<void(Color)> setter_;
    float start_ = 1.0f;
    float end_;
};

}  // namespace ot
