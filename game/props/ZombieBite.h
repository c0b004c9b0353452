#pragma once
// The zombies' melee attack: a bite on the holder's attack target when it stands within reach.

#include "game/props/BaseProp.h"

namespace ot {

/// Made from the default prop template with this class added (its row has no template).
class ZombieBite : public BaseProp {
public:
    bool Use() override;

protected:
    void UseEffect() override;
};

}  // namespace ot
