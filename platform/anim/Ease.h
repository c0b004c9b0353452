#pragma once
// The easing curves a tween can follow.

#include <string_view>

namespace ot {

/// Shapes of progress over a tween's cycle; each maps 0 to 0 and 1 to 1 (Back and Elastic
/// overshoot in between). The default of new tweens is in AnimConstants.h.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// The eased value of linear progress `t` in [0, 1].
float EaseValue(Ease ease, float t);
/// The ease named like the enumerator ("InOutSine"); false when the name is unknown.
bool EaseFromName(std::string_view name, Ease& out);

}  // namespace ot
