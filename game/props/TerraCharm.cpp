/*
 * Runs the base prop's effect, then makes one copy of the magic template and keeps no reference to
 * it.
 */
#include "game/props/TerraCharm.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

void TerraCharm::Reflect(TypeBuilder<TerraCharm>& t) {
    t.Base<BaseProp>().Field("magicEntity", &TerraCharm::magicEntity);
}

bool TerraCharm::Use() {
    return BaseProp::Use();
}

void TerraCharm::UseEffect() {
    BaseProp::UseEffect();
    // An unset template costs only the copy, since the base effect has already run.
    if (const GameObject* tpl = magicEntity.get()) {
        Instantiate(*tpl);
    } else {
        Log::Error("charm '", gameObject().name(), "' has no magic template");
    }
}

}  // namespace ot
