/*
 * An AI-driven role: it adds groans, blast handling and death clean-up to Role. A blast switches
 * navigation and the behaviour tree off until its effect ends, and death leaves the tree off for
 * good and removes the object later.
 */
#include "game/ai/AIAgent.h"

#include "game/sound/SoundManager.h"
#include "platform/bt/BehaviorTreeRunner.h"
#include "platform/core/Random.h"
#include "platform/nav/NavMeshAgent.h"

namespace ot {

namespace {
constexpr std::int32_t kOrdinaryZombie = 2;  // only this role type groans
// With a period of 1.5, the ticks fall 1.0, 2.5, 4.0 seconds after Start and so on.
constexpr float kGroanFirst = 1.0f;
constexpr float kGroanPeriod = 1.5f;
constexpr float kGroanAbove = 0.7f;  // a draw above this groans: about 30 % of the ticks
}  // namespace

void AIAgent::Start() {
    Role::Start();
    if (Property().RoleType == kOrdinaryZombie) {
        InvokeRepeating("RandomZombieSound", kGroanFirst, kGroanPeriod, [this] { RandomZombieSound(); });
    }
}

void AIAgent::RandomZombieSound() {
    if (Random::value() <= kGroanAbove) return;
    if (SoundManager* sm = SoundManager::Instance()) sm->PlayZombieSound(transform().position());
}

void AIAgent::BeHit(Combatant* attacker, const PropCfg& propData) {
    Role::BeHit(attacker, propData);
}

void AIAgent::BeBombed(const Vec3& explosionPoint, float power, float radius) {
    // Both are switched off before the base reacts, so neither steers the body during the blast.
    if (NavMeshAgent* a = navMeshAgent.get()) a->SetEnabled(false);
    if (BehaviorTreeRunner* r = behaviorTree.get()) r->SetEnabled(false);
    Role::BeBombed(explosionPoint, power, radius);
}

void AIAgent::BeBombedEffectEnd() {
    // An agent killed by the blast must not get its navigation and tree back.
    if (IsDead()) return;
    Role::BeBombedEffectEnd();
    if (NavMeshAgent* a = navMeshAgent.get()) a->SetEnabled(true);
    if (BehaviorTreeRunner* r = behaviorTree.get()) r->SetEnabled(true);
}

void AIAgent::DeadEvent(Role* attacker) {
    Role::DeadEvent(attacker);
    if (BehaviorTreeRunner* r = behaviorTree.get()) r->SetEnabled(false);
    // The agent is halted here, not disabled as in a blast.
    if (NavMeshAgent* a = navMeshAgent.get()) a->SetStopped(true);
    Destroy(&gameObject(), kCorpseSeconds);
}

}  // namespace ot
