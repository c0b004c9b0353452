#pragma once
// A strike on one role: the holder's attack target, or else the nearest role within reach.

#include "game/props/BaseProp.h"

namespace ot {

/// The thunder god's lightning and the lightning charm: the hit lands wherever the target stands.
class LockTarget : public BaseProp {
public:
    Ref<Combatant> target;

    bool Use() override;

protected:
    void UseEffect() override;
};

}  // namespace ot
