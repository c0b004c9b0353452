/*
 * Turns a tween's linear progress into eased progress and looks eases up by name. EaseValue clamps
 * its input and picks a curve: the In functions hold the formulas, and most Out and InOut shapes
 * are derived from them by mirroring in time and value. Bounce runs the other way, with OutBounce
 * as the base and InBounce as its mirror. Nothing here keeps state between calls.
 */
#include "platform/anim/Ease.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/anim/AnimConstants.h"
#include "platform/core/Math.h"

namespace ot {

namespace {

constexpr float kHalfPi = math::kPi * 0.5f;

// Four upward-opening parabolas that meet at 1, because n is d squared: the first gives n *
// (1/d)^2 = 1 at t = 1/d. The later ones are centred on their own spans and raised, so the dips
// shrink to 0.75, 0.9375 and 0.984375.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Plays the in curve at half size up to 0.5, then its mirror. With InQuad, 0.25 gives 0.125 and
// 0.75 gives 0.875.
float InOut(float (*in)(float), float t) {
    return t < 0.5f ? in(t * 2.0f) * 0.5f : 1.0f - in((1.0f - t) * 2.0f) * 0.5f;
}

float InSine(float t) {
    return 1.0f - std::cos(t * kHalfPi);
}
float InQuad(float t) {
    return t * t;
}
float InCubic(float t) {
    return t * t * t;
}
float InQuart(float t) {
    return t * t * t * t;
}
float InQuint(float t) {
    return t * t * t * t * t;
}
float InExpo(float t) {
    // The power alone would give 2^-10 at t = 0, so the start is returned as exactly 0.
    return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
}
float InCirc(float t) {
    // The max keeps the root from yielding NaN should t exceed 1.
    return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t));
}
float InBack(float t) {
    // With a positive kBackOvershoot the bracket starts negative, which pulls the value below 0
    // first; at t = 1 it is 1.
    return t * t * ((anim::kBackOvershoot + 1.0f) * t - anim::kBackOvershoot);
}
float InElastic(float t) {
    // The ends are exact here because the formula below gives about -0.0005 at 0.
    if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
    return -std::pow(2.0f, 10.0f * (t - 1.0f)) * std::sin((t - 1.075f) * (2.0f * math::kPi) / 0.3f);
}
float InBounce(float t) {
    return 1.0f - OutBounce(1.0f - t);
}

// Out eases are the in eases mirrored in time and value.
template <float (*In)(float)>
float Out(float t) {
    // With InQuad, 0.25 gives 1 - 0.75 * 0.75 = 0.4375.
    return 1.0f - In(1.0f - t);
}

// An ease missing from this table would still work in EaseValue but could not be found by name.
constexpr std::pair<const char*, Ease> kNames[] = {
    {"Linear", Ease::Linear},           {"InSine", Ease::InSine},
    {"OutSine", Ease::OutSine},         {"InOutSine", Ease::InOutSine},
    {"InQuad", Ease::InQuad},           {"OutQuad", Ease::OutQuad},
    {"InOutQuad", Ease::InOutQuad},     {"InCubic", Ease::InCubic},
    {"OutCubic", Ease::OutCubic},       {"InOutCubic", Ease::InOutCubic},
    {"InQuart", Ease::InQuart},         {"OutQuart", Ease::OutQuart},
    {"InOutQuart", Ease::InOutQuart},   {"InQuint", Ease::InQuint},
    {"OutQuint", Ease::OutQuint},       {"InOutQuint", Ease::InOutQuint},
    {"InExpo", Ease::InExpo},           {"OutExpo", Ease::OutExpo},
    {"InOutExpo", Ease::InOutExpo},     {"InCirc", Ease::InCirc},
    {"OutCirc", Ease::OutCirc},         {"InOutCirc", Ease::InOutCirc},
    {"InBack", Ease::InBack},           {"OutBack", Ease::OutBack},
    {"InOutBack", Ease::InOutBack},     {"InElastic", Ease::InElastic},
    {"OutElastic", Ease::OutElastic},   {"InOutElastic", Ease::InOutElastic},
    {"InBounce", Ease::InBounce},       {"OutBounce", Ease::OutBounce},
    {"InOutBounce", Ease::InOutBounce},
};

}  // namespace

float EaseValue(Ease ease, float t) {
    // The curves rely on this range; progress beyond it gets the end value.
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return InSine(t);
        case Ease::OutSine:
            // Same curve as Out<InSine>, in closed form.
            return std::sin(t * kHalfPi);
        case Ease::InOutSine:
            return 0.5f * (1.0f - std::cos(math::kPi * t));
        case Ease::InQuad:
            return InQuad(t);
        case Ease::OutQuad:
            return Out<InQuad>(t);
        case Ease::InOutQuad:
            return InOut(InQuad, t);
        case Ease::InCubic:
            return InCubic(t);
        case Ease::OutCubic:
            return Out<InCubic>(t);
        case Ease::InOutCubic:
            return InOut(InCubic, t);
        case Ease::InQuart:
            return InQuart(t);
        case Ease::OutQuart:
            return Out<InQuart>(t);
        case Ease::InOutQuart:
            return InOut(InQuart, t);
        case Ease::InQuint:
            return InQuint(t);
        case Ease::OutQuint:
            return Out<InQuint>(t);
        case Ease::InOutQuint:
            return InOut(InQuint, t);
        case Ease::InExpo:
            return InExpo(t);
        case Ease::OutExpo:
            return Out<InExpo>(t);
        case Ease::InOutExpo:
            return InOut(InExpo, t);
        case Ease::InCirc:
            return InCirc(t);
        case Ease::OutCirc:
            return Out<InCirc>(t);
        case Ease::InOutCirc:
            return InOut(InCirc, t);
        case Ease::InBack:
            return InBack(t);
        case Ease::OutBack:
            return Out<InBack>(t);
        case Ease::InOutBack:
            return InOut(InBack, t);
        case Ease::InElastic:
            return InElastic(t);
        case Ease::OutElastic:
            return Out<InElastic>(t);
        case Ease::InOutElastic:
            return InOut(InElastic, t);
        case Ease::InBounce:
            return InBounce(t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return InOut(InBounce, t);
    }
    // Reached only by a value that is no enumerator, which then eases linearly.
    return t;
}

// Matches case-sensitively and leaves out untouched on failure, so a caller's preset default
// survives.
bool EaseFromName(std::string_view name, Ease& out) {
    for (const auto& [n, e] : kNames) {
        if (name == n) {
            out = e;
            return true;
        }
    }
    return false;
}

}  // namespace ot
