/*
 * Places the dart at the thrower, starts its flight and its lifetime, then turns each fast enough
 * contact into a hit. A hit does not end the dart, so it can hurt several times before its time is
 * up.
 */
#include "game/props/NinjaDartEntity.h"

#include "game/props/Combatant.h"
#include "game/props/IBeHitObject.h"
#include "game/props/PropTuning.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

void NinjaDartEntity::Reflect(TypeBuilder<NinjaDartEntity>& t) {
    t.Base<ThrowableEntity>().Field("hurtMinSpeed", &NinjaDartEntity::hurtMinSpeed);
}

void NinjaDartEntity::BeThrown(Combatant* ownerRole, const PropCfg& cfg) {
    boxCollider = GetComponentInChildren<BoxCollider>(true);
    if (ownerRole != nullptr) transform().SetPosition(ownerRole->GetForwardMiddlePoint());
    ThrowableEntity::BeThrown(ownerRole, cfg);
    body = GetComponent<Rigidbody>();
    Destroy(&gameObject(), prop_tuning::kDartLifeSeconds);
    // Enabled last, when the dart has already been moved to its starting point and thrown.
    if (BoxCollider* box = boxCollider.get()) box->SetEnabled(true);
}

// With the default limit of 3, a contact at 2.9 is ignored and one at 3.0 counts. Slow contacts
// return before the flag is touched, so they do not use up the thrower's one free contact.
void NinjaDartEntity::OnCollisionEnter(const Collision& collision) {
    // Inside a contact hook the body already moves at its speed after the step: the speed at
    // which the two met is the relative one.
    if (glm::length(collision.relativeVelocity) < hurtMinSpeed) return;
    const Combatant* thrower = owner.get();
    // Contacts with others leave the flag set; a second fast contact with the thrower falls
    // through and hurts him.
    if (bFirstCollide && thrower != nullptr && collision.gameObject == &thrower->gameObject()) {
        bFirstCollide = false;
        return;
    }
    if (propCfg == nullptr || collision.gameObject == nullptr) return;
    if (IBeHitObject* target = collision.gameObject->GetComponent<IBeHitObject>()) target->BeHit(owner.get(), *propCfg);
}

}  // namespace ot
