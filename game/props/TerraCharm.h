#pragma once
// A charm whose use copies a magic template where the template itself stands.

#include "game/props/BaseProp.h"

namespace ot {

/// The copy is not launched: it has no owner prop and runs no rule of its own.
class TerraCharm : public BaseProp {
public:
    Ref<GameObject> magicEntity;

    bool Use() override;

    static void Reflect(TypeBuilder<TerraCharm>& t);

protected:
    void UseEffect() override;
};

}  // namespace ot
