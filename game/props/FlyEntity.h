#pragma once
// The base of every bullet: straight flight at a set speed, a range, and what happens on contact.

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ot {

class BaseProp;
class Collider;
class Combatant;
struct PropCfg;

/// Flies along `velocity` every frame and reacts to the first trigger contact with anything but
/// the role that fired it. The base reaction destroys the bullet.
class FlyEntity : public Behaviour {
public:
    float speed = 0.0f;
    float maxFlyDistance = 0.0f;
    bool bDestroyOutOfMaxDist = true;
    float curFlyDistance = 0.0f;
    Vec3 velocity{0.0f};
    Ref<BaseProp> ownerProp;
    Ref<Combatant> ownerRole;
    /// Set by launchers that do not pool their bullets: a bullet kept after its hit or its range
    /// (a gatling-style bullet) is then released once spent instead of lingering forever.
    bool bReleaseWhenSpent = false;

    /// Arms the bullet for `owner` (its holder becomes the shooter), activates it and sets its
    /// velocity along the unit direction `drt`.
    FlyEntity* Init(BaseProp* owner, const Vec3& drt);
    /// Called once the range is used up: destroys the bullet when bDestroyOutOfMaxDist.
    void DestroySelf();

    void OnTriggerEnter(Collider& other) override;

    static void Reflect(TypeBuilder<FlyEntity>& t);

protected:
    void Update() override;
    virtual void CollisionEffect(Collider& other);

    /// Who hits and with which row: the firing prop's holder and row while the prop lives, else
    /// what they were at the launch (a spent charm or a dropped gun is gone by the time of the hit).
    Combatant* Attacker() const;
    const PropCfg* HitCfg() const;
    /// Every role within `radius` gets the hit, then the blast (explosions hit roles only).
    void ExplodeRoles(float force, float radius);
    /// Releases a spent bullet that is kept after use, when its launcher asked for it.
    void ReleaseIfOneShot(float delay);

private:
    const PropCfg* cfg_ = nullptr;
    bool releaseScheduled_ = false;
};

}  // namespace ot
