/*
 * Remembers which prop launched the object, then lets the derived class act through Process. The
 * launch data is stored before Process runs, so Process can already ask for the caster and the
 * row.
 */
#include "game/props/MagicEntity.h"

#include "game/props/BaseProp.h"
#include "game/props/Combatant.h"
#include "game/props/ParticleEffect.h"
#include "platform/core/GameObject.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

void MagicEntity::Reflect(TypeBuilder<MagicEntity>& t) {
    t.Field("destroyEffect", &MagicEntity::destroyEffect);
}

void MagicEntity::Lanuch(BaseProp* prop) {
    ownerProp = prop;
    caster_ = prop != nullptr ? prop->Owner() : nullptr;
    cfg_ = prop != nullptr ? prop->Cfg : nullptr;
    Process();
}

Combatant* MagicEntity::Caster() const {
    // A live prop's answer is final, even a null owner; CasterCfg differs and falls back when the
    // live prop has no row.
    if (const BaseProp* p = ownerProp.get()) return p->Owner();
    return caster_.get();
}

const PropCfg* MagicEntity::CasterCfg() const {
    if (const BaseProp* p = ownerProp.get(); p != nullptr && p->Cfg != nullptr) return p->Cfg;
    return cfg_;
}

void MagicEntity::OnDestroy() {
    // The copy gets no parent, so it outlasts this object.
    if (const GameObject* tpl = destroyEffect.get()) ParticleEffect::PlayCopy(*tpl, transform().position());
}

}  // namespace ot
