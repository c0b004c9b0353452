#pragma once
// A thrown grenade: explodes a while after the throw, hurting and throwing the roles it can reach.

#include "game/props/ThrowableEntity.h"

namespace ot {

class ParticleEffect;

/// An obstacle on the layer "PropObstacleMask" between the blast and a role shields that role;
/// when the obstacle can be hit, it takes the hit instead.
class GrenadeEntity : public ThrowableEntity {
public:
    float delayExpoledTime = 0.0f;
    Ref<ParticleEffect> expoledEffect;

    void BeThrown(Combatant* ownerRole, const PropCfg& cfg) override;

    static void Reflect(TypeBuilder<GrenadeEntity>& t);

private:
    void Expoled();
};

}  // namespace ot
