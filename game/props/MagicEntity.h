#pragma once
// The base of the magic objects that charms place in the world.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ot {

class BaseProp;
class Combatant;
struct PropCfg;

/// Launched by the charm that placed it; shows its destroy effect, if it has one, when it goes.
class MagicEntity : public Behaviour {
public:
    Ref<GameObject> destroyEffect;
    Ref<BaseProp> ownerProp;

    virtual void Lanuch(BaseProp* prop);

    static void Reflect(TypeBuilder<MagicEntity>& t);

protected:
    virtual void Process() {}
    void OnDestroy() override;

    /// The caster and the charm's row: those of the live charm, else those at the launch (a
    /// charm used up by its last use is gone while its wall still stands).
    Combatant* Caster() const;
    const PropCfg* CasterCfg() const;

private:
    Ref<Combatant> caster_;
    const PropCfg* cfg_ = nullptr;
};

}  // namespace ot
