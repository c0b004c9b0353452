#pragma once
// A role whose decisions come from its behaviour tree and whose steps come from its navigation agent.

#include "game/roles/Role.h"

namespace ot {

/// Pauses its tree and agent while knocked back, resumes them when it comes to rest, and is
/// removed 5 s after its death. Ordinary zombies groan now and then.
class AIAgent : public Role {
public:
    void BeHit(Combatant* attacker, const PropCfg& propData) override;
    void BeBombed(const Vec3& explosionPoint, float power, float radius) override;
    void RandomZombieSound();

    /// Seconds a dead AI role stays before it vanishes.
    static constexpr float kCorpseSeconds = 5.0f;

protected:
    void Start() override;
    void BeBombedEffectEnd() override;
    void DeadEvent(Role* attacker) override;
};

}  // namespace ot
