/*
 * Hands the registration of all types to RegisterGameTypes, nothing else.
 */
#include "app/Registration.h"

#include "game/GameTypes.h"

namespace ot {

void RegisterAllTypes() {
    RegisterGameTypes();
}

}  // namespace ot
