#pragma once
// A prop whose use throws a new object taken from the effect registry by its row's effect name.

#include "game/props/BaseProp.h"

namespace ot {

/// Grenades and ninja darts: the thrown object carries a ThrowableEntity and does the rest.
class Throwable : public BaseProp {
public:
    bool Use() override;

protected:
    void UseEffect() override;
};

}  // namespace ot
