/*
 * Registers the light with the render system while it is enabled and answers which light is in
 * use.
 */
#include "platform/render/Light.h"

#include "platform/core/GameObject.h"
#include "platform/render/RenderSystem.h"

namespace ot {

void Light::Reflect(TypeBuilder<Light>& t) {
    t.Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("shadows", &Light::shadows)
        .Field("shadowStrength", &Light::shadowStrength);
}

// Null both when there is no render system and when it has no main light.
Light* Light::main() {
    RenderSystem* rs = RenderSystem::Find();
    return rs != nullptr ? rs->mainLight() : nullptr;
}

Vec3 Light::direction() const {
    return math::SafeNormalize(transform().forward());
}

void Light::OnEnable() {
    RenderSystem::Get().Add(this);
}
void Light::OnDisable() {
    if (RenderSystem* rs = RenderSystem::Find()) rs->Remove(this);
}

}  // namespace ot
