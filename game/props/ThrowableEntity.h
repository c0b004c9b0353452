#pragma once
// A thrown object: pushed forward and upward by physics once, then left to gravity.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ot {

class Combatant;
struct PropCfg;

/// The forward push is a random share of `throwForce` along the thrower's hand direction (its
/// vertical part ignored); the upward push is always `upForce`.
class ThrowableEntity : public Behaviour {
public:
    float throwForce = 0.0f;
    float upForce = 30.0f;
    Ref<Combatant> owner;
    const PropCfg* propCfg = nullptr;

    virtual void BeThrown(Combatant* ownerRole, const PropCfg& cfg);

    static void Reflect(TypeBuilder<ThrowableEntity>& t);
};

}  // namespace ot
