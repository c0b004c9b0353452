#pragma once
// A charm whose use launches a flying object along the holder's hand direction.

#include "game/props/BaseProp.h"

namespace ot {

class FlyEntity;

/// The fire charm: `flyEntity` is an inactive object inside the charm's template, copied per use.
class FlyEntityCharm : public BaseProp {
public:
    Ref<FlyEntity> flyEntity;

    static void Reflect(TypeBuilder<FlyEntityCharm>& t);

protected:
    void UseEffect() override;
};

}  // namespace ot
