/*
 * Keeps the constructor and destructor where RolePropComponent is complete, as unique_ptr's
 * deleter requires.
 */
#include "game/props/Combatant.h"

#include "game/props/RolePropComponent.h"

namespace ot {

Combatant::Combatant() = default;
Combatant::~Combatant() = default;

}  // namespace ot
