/*
 * Makes the render components known to the type registry by name and installs the sprite loader,
 * all in one call.
 */
#include "platform/render/RenderTypes.h"

#include "platform/render/Camera.h"
#include "platform/render/DecalSet.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Sprite.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

void RegisterRenderTypes() {
    TypeRegistry& r = TypeRegistry::Instance();
    // LineRenderer stands for the whole set: once it is found, everything here is skipped, so it
    // should not be registered separately beforehand.
    if (r.Find(typeid(LineRenderer)) != nullptr) return;
    Sprite::RegisterLoader();
    r.Register<Camera>("Camera");
    r.Register<Light>("Light");
    r.Register<RenderSettings>("RenderSettings");
    r.Register<MeshRenderer>("MeshRenderer");
    r.Register<ParticleSystem>("ParticleSystem");
    r.Register<LineRenderer>("LineRenderer");
    r.Register<DecalSet>("DecalSet");
}

}  // namespace ot
