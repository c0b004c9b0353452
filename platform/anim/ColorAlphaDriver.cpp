/*
 * Fades a colour's alpha from the value read in Start to a fixed end, through the caller's getter
 * and setter.
 */
#include "platform/anim/ColorAlphaDriver.h"

#include <utility>

namespace ot {

ColorAlphaDriver::ColorAlphaDriver(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha)
    : getter_(std::move(getter)), setter_(std::move(setter)), end_(endAlpha) {}

void ColorAlphaDriver::Start() {
    if (getter_) start_ = getter_().a;
}

void ColorAlphaDriver::Apply(float eased) {
    if (!getter_ || !setter_) return;
    Color c = getter_();
    // From 1 to 0, eased 0.25 gives 0.75.
    c.a = start_ + (end_ - start_) * eased;
    setter_(c);
}

}  // namespace ot
