#pragma once
// Scene-wide lighting environment: ambient light, distance fog and the sky.

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

/// The values the renderer lights the scene with.
struct RenderEnvironment {
    Color ambientColor{0.42f, 0.44f, 0.50f, 1.0f};
    /// The ambient light from below (faces turned to the ground); alpha 0: the same as
    /// ambientColor, a flat ambient term. With it, ambient light goes from ground to sky by each
    /// face's normal.
    Color groundAmbientColor{0.0f, 0.0f, 0.0f, 0.0f};
    /// How much darker upright faces are where they meet the ground (0: not at all), fading out
    /// up to baseShadeHeight: wall bases and corners read as sitting on the street.
    float baseShade = 0.0f;
    float baseShadeHeight = 2.5f;
    bool fog = false;
    Color fogColor{0.49f, 0.62f, 0.75f, 1.0f};
    float fogStart = 30.0f;  // world units from the camera where fog begins
    float fogEnd = 90.0f;    // and where it hides everything
    /// A sky drawn wherever no mesh is: from skyColor overhead down to the fog's colour at the
    /// horizon and below it, so fogged distance melts into the sky. Off: the camera's clear colour.
    bool sky = false;
    Color skyColor{0.38f, 0.56f, 0.80f, 1.0f};
    /// Light scattered round the sun: the sky above the horizon turns towards this colour near the
    /// sun, by its alpha (0: not at all).
    Color sunGlowColor{1.0f, 0.82f, 0.55f, 0.0f};
};

/// A scene sets its environment with this component (applied while enabled); code may also set
/// the current values through the static accessors. A new render system starts from the defaults.
class RenderSettings : public Behaviour {
public:
    Color ambientColor = RenderEnvironment{}.ambientColor;
    Color groundAmbientColor = RenderEnvironment{}.groundAmbientColor;
    float baseShade = RenderEnvironment{}.baseShade;
    float baseShadeHeight = RenderEnvironment{}.baseShadeHeight;
    bool fog = false;
    Color fogColor = RenderEnvironment{}.fogColor;
    float fogStart = RenderEnvironment{}.fogStart;
    float fogEnd = RenderEnvironment{}.fogEnd;
    bool sky = false;
    Color skyColor = RenderEnvironment{}.skyColor;
    Color sunGlowColor = RenderEnvironment{}.sunGlowColor;

    static void Reflect(TypeBuilder<RenderSettings>& t);

    static const RenderEnvironment& current();
    static void SetCurrent(const RenderEnvironment& environment);
    static void SetAmbientColor(const Color& c);
    static void SetFog(bool on, const Color& color, float start, float end);
    /// Back to the defaults (a new engine).
    static void ResetToDefaults();

protected:
    void OnEnable() override;
};

}  // namespace ot
