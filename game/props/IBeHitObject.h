#pragma once
// Anything a prop can hurt: roles and the stone wall.

namespace ot {

class Combatant;
struct PropCfg;

/// One hit by a prop: `attacker` holds the prop (or is null), `propData` is the prop's row.
class IBeHitObject {
public:
    virtual ~IBeHitObject() = default;
    virtual void BeHit(Combatant* attacker, const PropCfg& propData) = 0;
};

}  // namespace ot
