/*
 * Makes the game's three variable kinds known by name, so register them before loading trees that
 * use those names.
 */
#include "game/ai/SharedRoleObject.h"

#include "game/roles/Role.h"
#include "platform/bt/VariableKindRegistry.h"

namespace ot {

void RegisterGameVariableKinds() {
    VariableKindRegistry::Register<SharedRoleObject>("SharedRoleObject");
    VariableKindRegistry::Register<SharedRoleType>("SharedRoleType");
    VariableKindRegistry::Register<SharedCampTypeList>("SharedCampTypeList");
}

}  // namespace ot
