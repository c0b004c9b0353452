/*
 * Launches a copy of the flying object held inside the charm each time the charm is used. The copy
 * starts as a child of the charm, is armed with a direction, takes its pose from the template and
 * is then cut loose.
 */
#include "game/props/FlyEntityCharm.h"

#include "game/props/Combatant.h"
#include "game/props/FlyEntity.h"
#include "game/props/RolePropComponent.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

void FlyEntityCharm::Reflect(TypeBuilder<FlyEntityCharm>& t) {
    t.Base<BaseProp>().Field("flyEntity", &FlyEntityCharm::flyEntity);
}

void FlyEntityCharm::UseEffect() {
    BaseProp::UseEffect();
    const FlyEntity* tpl = flyEntity.get();
    if (tpl == nullptr) {
        Log::Error("charm '", gameObject().name(), "' has no flying object");
        return;
    }
    FlyEntity* copy = Instantiate(*tpl, &transform());
    if (copy == nullptr) return;
    const Combatant* owner = Owner();
    Vec3 dir = owner != nullptr && owner->PropComp ? owner->PropComp->GetHandForward() : Vec3(0.0f);
    // A holder without hand points (or no holder) launches along the charm's own tip.
    if (glm::length(dir) < 0.5f) dir = -transform().right();
    // Init also activates the copy; the template itself is only read, so it stays ready for the
    // next use.
    copy->Init(this, dir);
    const Transform& from = tpl->transform();
    Transform& t = copy->transform();
    t.SetLocalEulerAngles(from.localEulerAngles());
    t.SetLocalScale(from.lossyScale());
    t.SetPosition(from.position());
    // Detaching comes last and keeps the world pose, so the object flies on from the template's
    // position without following the hand or depending on the charm's lifetime.
    t.SetParent(nullptr, true);
}

}  // namespace ot
