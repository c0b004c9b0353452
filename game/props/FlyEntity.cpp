/*
 * Moves a bullet in a straight line each frame until its range is used up or a trigger contact
 * ends the flight. Init must run first, since it sets the velocity and remembers the shooter and
 * the prop row. Contacts pass through a filter before reaching the overridable reaction, and
 * explosions look up the attacker and row again at the moment of the blast. A bullet is either
 * destroyed when spent or kept, and a kept one is released only if its launcher asked for that.
 */
#include "game/props/FlyEntity.h"
#include "game/fx/CombatFeedback.h"

#include "game/data/GameContext.h"
#include "game/data/PropCfg.h"
#include "game/props/BaseProp.h"
#include "game/props/Combatant.h"
#include "game/props/PropTuning.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

void FlyEntity::Reflect(TypeBuilder<FlyEntity>& t) {
    t.Field("speed", &FlyEntity::speed).Field("maxFlyDistance", &FlyEntity::maxFlyDistance);
}

FlyEntity* FlyEntity::Init(BaseProp* owner, const Vec3& drt) {
    ownerProp = owner;
    ownerRole = owner != nullptr ? owner->Owner() : nullptr;
    cfg_ = owner != nullptr ? owner->Cfg : nullptr;
    gameObject().SetActive(true);
    // The direction must have unit length, or the bullet flies faster or slower than its set
    // speed.
    velocity = drt * speed;
    return this;
}

Combatant* FlyEntity::Attacker() const {
    if (const BaseProp* p = ownerProp.get()) return p->Owner();
    return ownerRole.get();
}

const PropCfg* FlyEntity::HitCfg() const {
    if (const BaseProp* p = ownerProp.get(); p != nullptr && p->Cfg != nullptr) return p->Cfg;
    return cfg_;
}

void FlyEntity::Update() {
    const Vec3 step = velocity * Time::deltaTime();
    transform().Translate(step);
    // Adds the length actually moved: at speed 20 and a frame of 0.05 seconds each frame adds 1,
    // so a range of 10 takes about ten frames.
    curFlyDistance += glm::length(step);
    if (curFlyDistance >= maxFlyDistance) DestroySelf();
}

void FlyEntity::DestroySelf() {
    if (bDestroyOutOfMaxDist) {
        Destroy(&gameObject());
        return;
    }
    ReleaseIfOneShot(prop_tuning::kSpentBulletLingerSeconds);
}

void FlyEntity::ReleaseIfOneShot(float delay) {
    // A kept bullet beyond its range gets here again every frame, so the flag lets only the first
    // call schedule the destruction.
    if (!bReleaseWhenSpent || releaseScheduled_) return;
    releaseScheduled_ = true;
    Destroy(&gameObject(), delay);
}

void FlyEntity::OnTriggerEnter(Collider& other) {
    // Several contacts can start in one step: only the first one counts.
    if (gameObject().isDestroying() || !gameObject().activeInHierarchy()) return;
    // Uses the role stored at launch rather than Attacker(), so the one who fired stays exempt
    // even if the prop has changed hands since.
    if (const Combatant* shooter = ownerRole.get();
        shooter != nullptr && &other.gameObject() == &shooter->gameObject()) {
        return;
    }
    CollisionEffect(other);
}

void FlyEntity::CollisionEffect(Collider& other) {
    (void)other;
    Destroy(&gameObject());
}

void FlyEntity::ExplodeRoles(float force, float radius) {
    const PropCfg* cfg = HitCfg();
    const Vec3 here = transform().position();
    std::vector<Collider*> found;
    Physics::OverlapSphere(here, radius, GameContext::RoleLayerMask, found);
    Combatant* attacker = Attacker();
    if (CombatFeedback* fx = CombatFeedback::Instance()) fx->OnExplosion(here);
    for (Collider* c : found) {
        Combatant* role = c->GetComponent<Combatant>();
        if (role == nullptr) continue;
        // Without a prop row there is no hit to deal, but the role is still thrown by the blast.
        if (cfg != nullptr) role->BeHit(attacker, *cfg);
        role->BeBombed(here, force, radius);
    }
}

}  // namespace ot
