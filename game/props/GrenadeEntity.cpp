/*
 * Sets a timer at the throw and, when it runs out, plays the blast, hits the roles in range and
 * destroys the grenade. The prop row and the thrower are read only when the timer fires; without a
 * row the blast is shown but hurts no one.
 */
#include "game/props/GrenadeEntity.h"
#include "game/fx/CombatFeedback.h"

#include <vector>

#include "game/data/GameContext.h"
#include "game/data/PropCfg.h"
#include "game/props/Combatant.h"
#include "game/props/IBeHitObject.h"
#include "game/props/ParticleEffect.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

void GrenadeEntity::Reflect(TypeBuilder<GrenadeEntity>& t) {
    t.Base<ThrowableEntity>()
        .Field("delayExpoledTime", &GrenadeEntity::delayExpoledTime)
        .Field("expoledEffect", &GrenadeEntity::expoledEffect);
}

void GrenadeEntity::BeThrown(Combatant* ownerRole, const PropCfg& cfg) {
    ThrowableEntity::BeThrown(ownerRole, cfg);
    Invoke("Expoled", delayExpoledTime, [this] { Expoled(); });
}

void GrenadeEntity::Expoled() {
    const Vec3 p = transform().position();
    if (ParticleEffect* fx = expoledEffect.get()) {
        // Detached with its world pose kept, because the grenade is destroyed at the end of this
        // method and would take its children with it.
        fx->transform().SetParent(nullptr, true);
        fx->transform().SetPosition(p);
        fx->Play();
    } else {
        Log::Error("expoled effect not set");
    }
    if (propCfg != nullptr) {
        const float R = propCfg->EffectDist;
        Combatant* thrower = owner.get();
        std::vector<Collider*> found;
        if (CombatFeedback* fx = CombatFeedback::Instance()) fx->OnExplosion(p);
        Physics::OverlapSphere(p, R, GameContext::RoleLayerMask, found);
        for (Collider* c : found) {
            Combatant* role = c->GetComponent<Combatant>();
            if (role == nullptr) continue;
            RaycastHit hit;
            // The line runs from the blast centre to the role's position. With a radius of 5, a
            // role 3 away behind a wall is in range but is neither hurt nor thrown.
            if (Physics::Linecast(p, role->transform().position(), hit, GameContext::PropObstacleMask)) {
                if (IBeHitObject* shield = hit.collider->gameObject().GetComponent<IBeHitObject>()) {
                    // Runs once for each collider whose line is blocked, so two roles behind one
                    // wall give it two hits.
                    shield->BeHit(thrower, *propCfg);
                }
                continue;
            }
            role->BeHit(thrower, *propCfg);
            // Gets the blast centre and radius besides the damage, since the row passed to BeHit
            // does not say where the blast was.
            role->BeBombed(p, static_cast<float>(propCfg->Damage), R);
        }
    }
    Destroy(&gameObject());
}

}  // namespace ot
