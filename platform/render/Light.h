#pragma once
// The sun: one directional light that shines along its object's forward and may cast shadows.

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/render/RenderConfig.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

/// The renderer uses the first enabled light; others are ignored (the game has one sun).
class Light : public Behaviour {
public:
    Color color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;
    bool shadows = true;
    /// 0 = shadows invisible, 1 = no direct light in shadow.
    float shadowStrength = render_config::kDefaultShadowStrength;

    static void Reflect(TypeBuilder<Light>& t);
    /// The light the renderer uses, or null.
    static Light* main();
    /// Direction the light travels (unit length).
    Vec3 direction() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace ot
