#pragma once
// Makes a role invincible for the duration of a prop row and shows an effect on it meanwhile.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ot {

class Combatant;
struct PropCfg;

/// Lives on an object of its own, destroyed `DuringTime` seconds after Init; that ends the protection.
class Shield : public Behaviour {
public:
    Ref<GameObject> effect;
    Ref<Combatant> owner;
    const PropCfg* propCfg = nullptr;
    Ref<GameObject> effectObj;

    void Init(Combatant* target, const PropCfg& cfg);

    static void Reflect(TypeBuilder<Shield>& t);

protected:
    void OnDestroy() override;
};

}  // namespace ot
