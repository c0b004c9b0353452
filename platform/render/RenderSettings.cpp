/*
 * Holds one lighting environment for the whole process. A RenderSettings component copies its
 * fields over it when enabled, the static setters replace all or part of it, and current reads it;
 * the last write wins.
 */
#include "platform/render/RenderSettings.h"

namespace ot {

namespace {
RenderEnvironment& State() {
    static RenderEnvironment s;
    return s;
}
}  // namespace

void RenderSettings::Reflect(TypeBuilder<RenderSettings>& t) {
    t.Field("ambientColor", &RenderSettings::ambientColor)
        .Field("groundAmbientColor", &RenderSettings::groundAmbientColor)
        .Field("baseShade", &RenderSettings::baseShade)
        .Field("baseShadeHeight", &RenderSettings::baseShadeHeight)
        .Field("fog", &RenderSettings::fog)
        .Field("fogColor", &RenderSettings::fogColor)
        .Field("fogStart", &RenderSettings::fogStart)
        .Field("fogEnd", &RenderSettings::fogEnd)
        .Field("sky", &RenderSettings::sky)
        .Field("skyColor", &RenderSettings::skyColor)
        .Field("sunGlowColor", &RenderSettings::sunGlowColor);
}

void RenderSettings::OnEnable() {
    // Values are matched by position, so they must follow the declaration order of
    // RenderEnvironment. This is a copy: later changes to the component's fields have no effect
    // until OnEnable runs again.
    SetCurrent({ambientColor, groundAmbientColor, baseShade, baseShadeHeight, fog, fogColor, fogStart, fogEnd, sky,
                skyColor, sunGlowColor});
}

// The reference is to the shared state itself, so later setter calls show through it.
const RenderEnvironment& RenderSettings::current() {
    return State();
}
void RenderSettings::SetCurrent(const RenderEnvironment& environment) {
    State() = environment;
}
void RenderSettings::SetAmbientColor(const Color& c) {
    State().ambientColor = c;
}
void RenderSettings::SetFog(bool on, const Color& color, float start, float end) {
    RenderEnvironment& s = State();
    s.fog = on;
    s.fogColor = color;
    s.fogStart = start;
    s.fogEnd = end;
}
void RenderSettings::ResetToDefaults() {
    State() = RenderEnvironment{};
}

}  // namespace ot
