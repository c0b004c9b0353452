/*
 * On use, places a copy of the template at ground level and passes the charm to the copy's
 * MagicEntity, which carries on from there.
 */
#include "game/props/SummonCharm.h"

#include "game/props/Combatant.h"
#include "game/props/MagicEntity.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

void SummonCharm::Reflect(TypeBuilder<SummonCharm>& t) {
    t.Base<BaseProp>()
        .Field("summonType", &SummonCharm::type)
        .Field("offset", &SummonCharm::offset)
        .Field("summonObj", &SummonCharm::summonObj);
}

bool SummonCharm::Use() {
    return BaseProp::Use();
}

void SummonCharm::UseEffect() {
    BaseProp::UseEffect();
    const GameObject* tpl = summonObj.get();
    if (tpl == nullptr) {
        Log::Error("charm '", gameObject().name(), "' has nothing to summon");
        return;
    }
    const Combatant* owner = Owner();
    // Without an owner the charm's own position serves as the spot, even for Forward.
    Vec3 p = owner != nullptr ? owner->transform().position() : transform().position();
    if (type == ESummonType::Forward && owner != nullptr) p = owner->GetForwardMiddlePoint();
    // Only x and z are taken over: a spot of (2, 1.5, 4) puts the object at (2, 0, 4). The
    // quaternion is the identity, so the copy does not turn with the holder.
    GameObject* go = Instantiate(*tpl, {p.x, 0.0f, p.z}, Quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (go == nullptr) return;
    if (MagicEntity* magic = go->GetComponent<MagicEntity>()) {
        magic->Lanuch(this);
    } else {
        Log::Error("summoned object '", go->name(), "' has no MagicEntity");
    }
}

}  // namespace ot
