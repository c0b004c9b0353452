/*
 * BeThrown remembers the thrower and the row, then switches gravity on and pushes the body once.
 */
#include "game/props/ThrowableEntity.h"

#include "game/props/Combatant.h"
#include "game/props/RolePropComponent.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/Rigidbody.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

void ThrowableEntity::Reflect(TypeBuilder<ThrowableEntity>& t) {
    t.Field("throwForce", &ThrowableEntity::throwForce).Field("upForce", &ThrowableEntity::upForce);
}

void ThrowableEntity::BeThrown(Combatant* ownerRole, const PropCfg& cfg) {
    owner = ownerRole;
    propCfg = &cfg;
    const float r = Random::Range(1.0f, throwForce);
    // With no thrower or no prop component the direction is zero, which leaves only the upward
    // push.
    const Vec3 d = ownerRole != nullptr && ownerRole->PropComp ? ownerRole->PropComp->GetHandForward() : Vec3(0.0f);
    Rigidbody* body = GetComponent<Rigidbody>();
    if (body == nullptr) {
        Log::Error("thrown object '", gameObject().name(), "' has no Rigidbody");
        return;
    }
    body->SetUseGravity(true);
    // With r = 20 and a hand direction of (0.6, 0.5, 0.8), the force is (12, upForce, 16).
    body->AddForce({d.x * r, upForce, d.z * r}, ForceMode::Force);
}

}  // namespace ot
