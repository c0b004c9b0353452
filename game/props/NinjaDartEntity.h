#pragma once
// A thrown dart: hurts what it strikes while it is fast enough, for a few seconds.

#include "game/props/ThrowableEntity.h"

namespace ot {

class BoxCollider;
class Rigidbody;

/// Harmless on its first contact with its thrower (it starts next to him) and on slow contacts;
/// every other fast contact with something that can be hit hurts it.
class NinjaDartEntity : public ThrowableEntity {
public:
    float hurtMinSpeed = 3.0f;
    bool bFirstCollide = true;
    Ref<Rigidbody> body;
    Ref<BoxCollider> boxCollider;

    void BeThrown(Combatant* ownerRole, const PropCfg& cfg) override;
    void OnCollisionEnter(const Collision& collision) override;

    static void Reflect(TypeBuilder<NinjaDartEntity>& t);
};

}  // namespace ot
