#pragma once
// A role as props see it: the one who holds, throws or casts a prop, and whom a bite, a blast or
// a lock reaches. Role implements it, so the props never include the roles.

#include <memory>

#include "game/props/IBeHitObject.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace ot {

class BaseProp;
class RolePropComponent;

/// The base of every role: its prop inventory, its invincibility (a shield's), and the few
/// queries and reactions props need of it.
class Combatant : public Behaviour, public IBeHitObject {
public:
    Combatant();
    ~Combatant() override;

    std::unique_ptr<RolePropComponent> PropComp;
    bool IsInvincible = false;

    /// The one this role attacks now (null when none).
    virtual Combatant* AttackTarget() const = 0;
    /// The nearest other role within the radius, or null.
    virtual Combatant* NearestCombatant(float radius) const = 0;
    /// A point just in front of the role's middle (where thrown props start).
    virtual Vec3 GetForwardMiddlePoint() const = 0;
    virtual void BeBombed(const Vec3& explosionPoint, float power, float radius) = 0;
    /// Only the player's props count their uses down.
    virtual bool CountsPropUses() const { return false; }
    /// A held prop's count changed (called only when CountsPropUses).
    virtual void UpdatePropCount(BaseProp& prop) { (void)prop; }
};

}  // namespace ot
