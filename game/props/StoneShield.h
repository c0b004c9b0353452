#pragma once
// The earth charm's stone wall: it hurts while it rises, then stands as a wall that absorbs weak hits.

#include "game/props/IBeHitObject.h"
#include "game/props/MagicEntity.h"
#include "platform/anim/Tween.h"

namespace ot {

class BoxCollider;

/// Rising (a trigger): the first role other than the caster that enters is hurt and thrown, and
/// the wall vanishes shortly after. Risen (solid): it stands until a hit stronger than `defense`.
class StoneShield : public MagicEntity, public IBeHitObject {
public:
    float delayEnableColliderTime = 0.0f;
    float defense = 0.0f;
    float power = 10000.0f;
    Ref<BoxCollider> boxCollider;
    Tween riseTween;
    bool bInHurtPart = false;

    void BeHit(Combatant* attacker, const PropCfg& propData) override;
    void OnTriggerEnter(Collider& other) override;

    static void Reflect(TypeBuilder<StoneShield>& t);

protected:
    void Process() override;

private:
    void AniDone();
};

}  // namespace ot
