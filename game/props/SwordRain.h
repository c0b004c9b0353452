#pragma once
// A magic object with no rule of its own: what it shows comes from its template.

#include "game/props/MagicEntity.h"

namespace ot {

/// Launching it does nothing beyond remembering its charm; it still shows its destroy effect.
class SwordRain : public MagicEntity {
protected:
    void Process() override {}
};

}  // namespace ot
